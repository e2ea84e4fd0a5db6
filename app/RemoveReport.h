#pragma once

#include <string>
#include <vector>

#include "MetadataEngine.h"

namespace ostrinel {

// What a remove is asked to take away.
struct RemoveRequest {
  bool all = false;      // every kind the engine removes, the information dictionary too
  bool dry_run = false;  // work out what would go; write nothing
  // The output must not be a symbolic link (a file placed below an output folder,
  // whose folders were opened without following links): one is refused.
  bool refuse_link_output = false;
  // A digitally signed file is cleaned all the same, its signatures broken; without
  // it such a file is refused.
  bool break_signatures = false;
  // The attachments themselves go too (their bytes, and what points at them); without
  // it they stay, with --all only their own dates taken out.
  bool attachments = false;
};

// What a remove took away (or, dry, would take) and what it left.
struct RemoveReport {
  bool all = false;  // the remove took every kind it could
  // The findings of the source that the written file no longer holds.
  std::vector<MetadataFinding> removed;
  // The findings of the source that stay in the written file.
  std::vector<MetadataFinding> left;
  // The source's packet claimed PDF/A, PDF/UA or PDF/X; the written file holds a packet
  // with only those claims (and, for PDF/A, what agrees with the information kept) in
  // place of the removed one.
  bool claims_kept = false;
  // The remove set /ModDate itself, to the moment the kept PDF/A packet names; the save
  // stamps no other.
  bool mod_date_set = false;
  // The file is digitally signed and the request did not allow breaking its
  // signatures: nothing was removed.
  bool refused_signed = false;
  // Facts about the remove the user should know, one sentence each: why it failed
  // (a packet too large to read), or what the new file does not carry over (the
  // owner, other hard links to the old one).
  std::vector<std::string> notes;
};

}  // namespace ostrinel
