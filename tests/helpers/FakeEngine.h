#pragma once

// A MetadataEngine over a table of files, for tests of the workflow and its front
// ends. It records every call and counts the documents it holds.

#include <algorithm>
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

  int SetXMPMetadata(const std::string& text) override {
    calls.push_back("set " + text);
    if (selected_.set_answer == 1) selected_.xmp = text;
    return selected_.set_answer;
  }

  // Writes "saved:" and the selected packet to the file, as far as the file system
  // lets it.
  int SaveToFile(const std::string& name) override {
    calls.push_back("save " + name);
    if (!selected_.can_save) return 0;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "saved:" << selected_.xmp;
    return out.flush() ? 1 : 0;
  }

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
  int live_documents = 0;
  int most_live_documents = 0;

 private:
  File selected_;  // the packet and answers of the selected document
  std::string open_password_;
  bool needs_password_ = false;
  std::vector<std::string> notes_;
};

}  // namespace ostrinel::testing
