#include "EngineAdapter.h"

#include <utility>

#include "facade/VovovODE0724.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

Removal RemovalOf(const std::string& kind) {
  if (IsDroppedByRewrite(kind)) return Removal::kByRewrite;
  const TPDFMetadataKind* found = FindMetadataKind(kind);
  return found != nullptr && found->Remove != nullptr ? Removal::kWithAll : Removal::kNever;
}

}  // namespace

EngineAdapter::EngineAdapter() : engine_(std::make_unique<TVovovODE0724>()) {}

EngineAdapter::~EngineAdapter() = default;

// A UTF-8 name cannot begin with the bytes FE FF, so the facade never takes
// one for a UTF-16BE name.
int EngineAdapter::LoadFromFile(const std::string& utf8Name) {
  return engine_->LoadFromFile(utf8Name);
}

std::string EngineAdapter::GetXMPMetadata() {
  return engine_->GetXMPMetadata();
}

int EngineAdapter::ReadXMPMetadata(std::string& packet) {
  return engine_->ReadXMPMetadata(packet);
}

int EngineAdapter::SetXMPMetadata(const std::string& text) {
  return engine_->SetXMPMetadata(text);
}

std::vector<MetadataFinding> EngineAdapter::ListFindings() {
  std::vector<MetadataFinding> findings;
  for (TPDFFinding& finding : engine_->ListFindings()) {
    const Removal removal = RemovalOf(finding.Kind);
    findings.push_back({std::move(finding.Kind), std::move(finding.Where),
                        std::move(finding.Detail), removal});
  }
  return findings;
}

std::vector<InformationEntry> EngineAdapter::GetInformation() {
  std::vector<InformationEntry> entries;
  for (TPDFInformationEntry& entry : engine_->GetInformation()) {
    entries.push_back({std::move(entry.Key), std::move(entry.Value), entry.IsText});
  }
  return entries;
}

int EngineAdapter::RemoveAllMetadata() {
  return engine_->RemoveAllMetadata();
}

int EngineAdapter::SaveToFile(const std::string& utf8Name, const SaveOptions& options) {
  TVovovODESaveOptions engineOptions;
  engineOptions.StampModDate = options.stamp_mod_date;
  engineOptions.Verify = options.verify;
  engineOptions.AbsentKinds = options.absent_kinds;
  return engine_->SaveToFile(utf8Name, engineOptions);
}

bool EngineAdapter::LastSaveKeptOwner() {
  return engine_->LastSaveKeptOwner();
}

void EngineAdapter::ReleaseDocuments() {
  engine_->ReleaseLoadedDocuments();
}

void EngineAdapter::SetOpenPassword(const std::string& password) {
  engine_->SetOpenPassword(password);
}

bool EngineAdapter::LastLoadNeedsPassword() {
  return engine_->LastLoadNeedsPassword();
}

std::vector<std::string> EngineAdapter::LastLoadNotes() {
  return engine_->LastLoadNotes();
}

}  // namespace ostrinel
