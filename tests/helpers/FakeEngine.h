#pragma once

// A MetadataEngine over a table of files, for tests of the workflow and its front
// ends. It records every call and counts the documents it holds.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "MetadataEngine.h"

namespace ostrinel::testing {

class FakeEngine : public MetadataEngine {
 public:
  // What the engine makes of one file name; names not in `files` answer 0.
  struct File {
    int load_answer = 1;
    std::string xmp;     // the packet a loaded document holds
    int set_answer = 1;  // SetXMPMetadata's answer; 1 also empties the packet
    bool can_save = true;
    std::vector<InformationEntry> information = {};  // the information dictionary
    std::vector<MetadataFinding> findings = {};  // besides the ones of xmp and information
    int remove_all_answer = 1;  // RemoveAllMetadata's answer; 1 also empties everything
    bool packet_too_large = false;  // ReadXMPMetadata answers 0
    bool owner_kept = true;         // LastSaveKeptOwner's answer
  };

  int LoadFromFile(const std::string& name) override {
    calls.push_back("load " + name);
    const auto found = files.find(name);
    const auto password = passwords.find(name);
    needs_password_ = password != passwords.end() && password->second != open_password_;
    const auto note = notes.find(name);
    notes_ = note != notes.end() ? note->second : std::vector<std::string>();
    if (found == files.end() || found->second.load_answer != 1) {
      return found == files.end() ? 0 : found->second.load_answer;
    }
    selected_ = found->second;
    if (needs_password_) selected_ = File{1, "", 0, false};
    ++live_documents;
    most_live_documents = std::max(most_live_documents, live_documents);
    return 1;
  }

  std::string GetXMPMetadata() override {
    calls.push_back("get");
    return selected_.xmp;
  }

  int ReadXMPMetadata(std::string& packet) override {
    calls.push_back("get");
    packet = selected_.packet_too_large ? std::string() : selected_.xmp;
    return selected_.packet_too_large ? 0 : 1;
  }

  int SetXMPMetadata(const std::string& text) override {
    calls.push_back("set " + text);
    if (selected_.set_answer == 1) selected_.xmp = text;
    return selected_.set_answer;
  }

  // The xmp finding when the packet is not empty, one info finding per entry, then
  // the file's other findings.
  std::vector<MetadataFinding> ListFindings() override {
    calls.push_back("findings");
    std::vector<MetadataFinding> found;
    if (!selected_.xmp.empty()) found.push_back({"xmp", "catalog", "XMP packet"});
    for (const InformationEntry& entry : selected_.information) {
      found.push_back({"info", "trailer /Info", entry.key + ": " + entry.value});
    }
    found.insert(found.end(), selected_.findings.begin(), selected_.findings.end());
    return found;
  }

  std::vector<InformationEntry> GetInformation() override {
    calls.push_back("information");
    return selected_.information;
  }

  // Sets or adds the entry, as the engine does; "info KEY=VALUE" is recorded.
  int SetInformationEntry(const InformationEntry& entry) override {
    calls.push_back("info " + entry.key + "=" + entry.value);
    if (selected_.set_answer != 1) return 0;
    auto& information = selected_.information;
    const auto found = std::find_if(information.begin(), information.end(),
                                    [&](const InformationEntry& e) { return e.key == entry.key; });
    if (found != information.end()) *found = entry;
    if (found == information.end()) information.push_back(entry);
    return 1;
  }

  int RemoveAllMetadata() override {
    calls.push_back("remove all");
    if (selected_.remove_all_answer == 1) {
      selected_.xmp.clear();
      selected_.information.clear();
      selected_.findings.clear();
    }
    return selected_.remove_all_answer;
  }

  // Writes "saved:" and the selected packet to the file, as far as the file system
  // lets it. The options of the last save are kept in last_save.
  int SaveToFile(const std::string& name, const SaveOptions& options) override {
    calls.push_back("save " + name);
    last_save = options;
    if (!selected_.can_save) return 0;
    // As the engine saves: a new file with the old one's mode, renamed over it, so
    // that a read-only file needs no write permission and a failure leaves it as it was.
    const std::string saving = name + ".saving";
    bool written = false;
    {
      std::ofstream out(saving, std::ios::binary | std::ios::trunc);
      out << "saved:" << selected_.xmp;
      written = static_cast<bool>(out.flush());
    }
    struct stat old {};
    if (written && ::stat(name.c_str(), &old) == 0) ::chmod(saving.c_str(), old.st_mode & 07777);
    if (written && std::rename(saving.c_str(), name.c_str()) == 0) return 1;
    std::remove(saving.c_str());
    return 0;
  }

  bool LastSaveKeptOwner() override { return selected_.owner_kept; }

  void ReleaseDocuments() override {
    calls.push_back("release");
    live_documents = 0;
    selected_ = File();
  }

  // The password itself is not recorded among the calls.
  void SetOpenPassword(const std::string& password) override {
    calls.push_back("password");
    open_password_ = password;
  }
  bool LastLoadNeedsPassword() override { return needs_password_; }
  std::vector<std::string> LastLoadNotes() override { return notes_; }

  std::map<std::string, File> files;
  // The password a file opens with. Loaded without it, the file answers its
  // load_answer but its packet is out of reach, as an encrypted file's is.
  std::map<std::string, std::string> passwords;
  // What the load of a file mends or warns of.
  std::map<std::string, std::vector<std::string>> notes;
  std::vector<std::string> calls;
  SaveOptions last_save;
  int live_documents = 0;
  int most_live_documents = 0;

 private:
  File selected_;  // the packet and answers of the selected document
  std::string open_password_;
  bool needs_password_ = false;
  std::vector<std::string> notes_;
};

}  // namespace ostrinel::testing
