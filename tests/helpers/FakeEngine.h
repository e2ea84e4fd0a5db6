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
    bool packet_too_large = false;  // ReadXMPMetadata answers 0
    bool owner_kept = true;         // LastSaveKeptOwner's answer
  };

  int LoadFromFile(const std::string& name) override {
    calls.push_back("load " + name);
    const auto found = files.find(name);
    if (found == files.end() || found->second.load_answer != 1) {
      return found == files.end() ? 0 : found->second.load_answer;
    }
    selected_ = found->second;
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

  // Writes "saved:" and the selected packet to the file, as far as the file system
  // lets it.
  int SaveToFile(const std::string& name) override {
    calls.push_back("save " + name);
    if (!selected_.can_save) return 0;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "saved:" << selected_.xmp;
    return out.flush() ? 1 : 0;
  }

  bool LastSaveKeptOwner() override { return selected_.owner_kept; }

  void ReleaseDocuments() override {
    calls.push_back("release");
    live_documents = 0;
    selected_ = File();
  }

  std::map<std::string, File> files;
  std::vector<std::string> calls;
  int live_documents = 0;
  int most_live_documents = 0;

 private:
  File selected_;  // the packet and answers of the selected document
};

}  // namespace ostrinel::testing
