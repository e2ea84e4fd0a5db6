#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MetadataEngine.h"

namespace ostrinel {

class TVovovODE0724;

// The PDF engine facade TVovovODE0724 behind the workflow's engine interface.
// Names are handed over as UTF-8, the form the facade reads.
class EngineAdapter final : public MetadataEngine {
 public:
  EngineAdapter();
  ~EngineAdapter() override;
  EngineAdapter(const EngineAdapter&) = delete;
  EngineAdapter& operator=(const EngineAdapter&) = delete;

  int LoadFromFile(const std::string& utf8Name) override;
  std::string GetXMPMetadata() override;
  int ReadXMPMetadata(std::string& packet) override;
  int SetXMPMetadata(const std::string& text) override;
  std::vector<MetadataFinding> ListFindings() override;
  std::vector<InformationEntry> GetInformation() override;
  int RemoveAllMetadata() override;
  int SaveToFile(const std::string& utf8Name, const SaveOptions& options) override;
  bool LastSaveKeptOwner() override;
  // Frees every loaded document; the facade's blank document stays selected.
  void ReleaseDocuments() override;
  void SetOpenPassword(const std::string& password) override;
  bool LastLoadNeedsPassword() override;
  std::vector<std::string> LastLoadNotes() override;

 private:
  std::unique_ptr<TVovovODE0724> engine_;
};

}  // namespace ostrinel
