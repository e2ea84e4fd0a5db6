#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MetadataEngine.h"

namespace ostrinel {

class TVovovODE0724;

// The PDF engine facade TVovovODE0724 behind the workflow's engine interface.
// Names are handed over as the file system's bytes, exactly, UTF-8 or not.
class EngineAdapter final : public MetadataEngine {
 public:
  EngineAdapter();
  ~EngineAdapter() override;
  EngineAdapter(const EngineAdapter&) = delete;
  EngineAdapter& operator=(const EngineAdapter&) = delete;

  int LoadFromFile(const std::string& name) override;
  std::string GetXMPMetadata() override;
  int ReadXMPMetadata(std::string& packet) override;
  int SetXMPMetadata(const std::string& text) override;
  std::vector<MetadataFinding> ListFindings() override;
  std::vector<InformationEntry> GetInformation() override;
  int SetInformationEntry(const InformationEntry& entry) override;
  int RemoveAllMetadata() override;
  int RemoveAttachments() override;
  int SaveToFile(const std::string& name, const SaveOptions& options) override;
  bool LastSaveKeptOwner() override;
  // Frees every loaded document; the facade's blank document stays selected.
  void ReleaseDocuments() override;
  void SetOpenPassword(const std::string& password) override;
  bool LastLoadNeedsPassword() override;
  std::vector<std::string> LastLoadNotes() override;
  std::string LastFailure() override;

 private:
  std::unique_ptr<TVovovODE0724> engine_;
};

}  // namespace ostrinel
