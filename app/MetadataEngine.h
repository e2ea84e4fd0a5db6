#pragma once

#include <string>
#include <vector>

namespace ostrinel {

// What takes a piece of metadata out of a file.
enum class Removal {
  kWithAll,    // removing everything (RemoveAllMetadata) removes it
  kWithAttachments,  // removing the attachments themselves (RemoveAttachments) removes it
  kByRewrite,  // every rewrite of the file leaves it behind
  kNever,      // reported only
};

// One place where a document holds metadata, as the engine's inventory reports it.
struct MetadataFinding {
  std::string kind;    // "xmp", "info", ...: what sort of metadata
  std::string where;   // where it is, for people: "catalog", "trailer /Info", "page 3", ...
  std::string detail;  // what it says, UTF-8
  Removal removal = Removal::kWithAll;
};

// One entry of a document's information dictionary.
struct InformationEntry {
  std::string key;    // without the slash, UTF-8
  std::string value;  // a text string decoded to UTF-8, or another value's PDF text
  bool is_text = false;  // value came from a string (a date is one)
};

// How SaveToFile writes.
struct SaveOptions {
  // /ModDate is set to now first. Off after the information dictionary was removed,
  // which the stamp would bring back.
  bool stamp_mod_date = true;
  // The written file is opened again before it takes the place of the target, and
  // refused unless it loads, has the selected document's page count and XMP packet,
  // and holds no metadata of the kinds in absent_kinds.
  bool verify = false;
  std::vector<std::string> absent_kinds;
  // The target must not be a symbolic link: one is refused, not followed.
  bool refuse_link_target = false;
};

// The PDF engine as the metadata workflow uses it: load a file into a new document
// that becomes the selected one, read and replace that document's XMP packet, list
// and remove its other metadata, and save it. File names are the file system's bytes,
// UTF-8 or not, and name exactly that file. No call throws; failures are answers.
class MetadataEngine {
 public:
  virtual ~MetadataEngine() = default;

  // 1: the file was loaded and its document is now the selected one. 2: the file was
  // read but its page tree root was out of reach. 0: not loaded. On 2 and 0 the
  // selection is unchanged.
  virtual int LoadFromFile(const std::string& name) = 0;

  // The selected document's XMP packet as stored (any bytes); empty when it has none.
  virtual std::string GetXMPMetadata() = 0;
  // GetXMPMetadata into packet. 1 when read (or there is none); 0 when the packet is
  // larger than the engine reads (its decoding stopped there; packet empty).
  virtual int ReadXMPMetadata(std::string& packet) = 0;

  // Replaces the selected document's XMP packet by text (the empty text leaves an
  // empty metadata stream). 1 when done; 0 when the document's metadata cannot be
  // changed (an encrypted document whose keys are unknown), and a save would keep it.
  virtual int SetXMPMetadata(const std::string& text) = 0;

  // Every place where the selected document holds metadata, in report order; empty
  // when its objects cannot be read.
  virtual std::vector<MetadataFinding> ListFindings() = 0;

  // The selected document's information dictionary, entry by entry in its order.
  virtual std::vector<InformationEntry> GetInformation() = 0;
  // Sets the selected document's information entry entry.key to entry.value, making
  // the dictionary when it has none: a text entry as a text string, any other as the
  // name its value writes ("/True"). 1 when done; 0 when the document cannot be changed
  // or the value is neither text nor a name.
  virtual int SetInformationEntry(const InformationEntry& entry) = 0;

  // Removes from the selected document every kind of metadata the engine can remove
  // (the XMP packet and the information dictionary among them). 1 when done; 0 when
  // the document cannot be changed or some kind could not be removed.
  virtual int RemoveAllMetadata() = 0;
  // Removes the selected document's attachments: the embedded files and what points
  // at them. 1 when done; 0 when the document cannot be changed (or the engine
  // cannot remove them).
  virtual int RemoveAttachments() { return 0; }

  // Writes the selected document in full to the file name, as options say. 1 when
  // written (and, when asked, verified), else 0; on 0 the file named name is as it
  // was.
  virtual int SaveToFile(const std::string& name, const SaveOptions& options) = 0;
  // After a SaveToFile that answered 1: false when the file written could not be given
  // the owner and group of the file it replaced.
  virtual bool LastSaveKeptOwner() = 0;

  // Frees every document loaded from a file; what a later load selects is unaffected.
  virtual void ReleaseDocuments() = 0;

  // The password (UTF-8, as typed) that later loads offer after the empty one. Engines
  // without encryption support ignore it.
  virtual void SetOpenPassword(const std::string& /*password*/) {}
  // The last load met an encryption that none of the passwords offered opened.
  virtual bool LastLoadNeedsPassword() { return false; }
  // What the last load mended or warns of, one line each ("repaired: ...").
  virtual std::vector<std::string> LastLoadNotes() { return {}; }
  // Why the last LoadFromFile or SaveToFile that did not answer 1 failed, for
  // people ("PATH: No such file or directory", "not a PDF file", ...); empty when
  // it succeeded or no reason is known.
  virtual std::string LastFailure() { return {}; }
};

}  // namespace ostrinel
