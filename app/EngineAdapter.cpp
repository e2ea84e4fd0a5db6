/*
 * Implements the workflow's MetadataEngine interface by forwarding each call to one TVovovODE0724
 * object, which holds the state between calls, such as the loaded documents and the last failure.
 * Result codes pass through unchanged. The adapter's own work is translating between the facade's
 * types and the workflow's, and attaching to each finding the step that removes it, which
 * RemovalOf works out from the finding's kind and detail.
 */
#include "EngineAdapter.h"

#include <utility>

#include "facade/VovovODE0724.h"
#include "inventory/VovovODEMetadataKinds.h"

namespace ostrinel {
namespace {

// A document ID whose first element the encryption key derives from stays
// (its finding says "not changed"): it is left, not removed.
Removal RemovalOf(const std::string& kind, const std::string& detail) {
  // This test comes first because the later ones look at the kind alone and could report a
  // document ID that stays as removable.
  if (kind == "document-id" && detail.ends_with(kNotChangedDetail)) return Removal::kNever;
  if (IsDroppedByRewrite(kind)) return Removal::kByRewrite;
  if (IsRemovedWithAttachments(kind)) return Removal::kWithAttachments;
  const TPDFMetadataKind* found = FindMetadataKind(kind);
  // A kind missing from the table and a kind listed without a Remove function both end as kNever,
  // so neither is promised to go.
  return found != nullptr && found->Remove != nullptr ? Removal::kWithAll : Removal::kNever;
}

}  // namespace

EngineAdapter::EngineAdapter() : engine_(std::make_unique<TVovovODE0724>()) {}

// Defined here, where TVovovODE0724 is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
EngineAdapter::~EngineAdapter() = default;

// The name's bytes go to the engine as they are: the facade's native entry
// takes any bytes, also a name that begins with FE FF, which LoadFromFile
// would read as UTF-16BE.
int EngineAdapter::LoadFromFile(const std::string& name) {
  return engine_->LoadFromNativeFile(name);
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
    // Worked out before the moves below, which may leave Kind and Detail empty.
    const Removal removal = RemovalOf(finding.Kind, finding.Detail);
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

int EngineAdapter::SetInformationEntry(const InformationEntry& entry) {
  return engine_->SetInformationEntry({entry.key, entry.value, entry.is_text});
}

int EngineAdapter::RemoveAllMetadata() {
  return engine_->RemoveAllMetadata();
}

int EngineAdapter::RemoveAttachments() {
  return engine_->RemoveAttachments();
}

int EngineAdapter::SaveToFile(const std::string& name, const SaveOptions& options) {
  TVovovODESaveOptions engineOptions;
  engineOptions.StampModDate = options.stamp_mod_date;
  engineOptions.Verify = options.verify;
  engineOptions.AbsentKinds = options.absent_kinds;
  engineOptions.RefuseLinkTarget = options.refuse_link_target;
  // Saving takes the native entry as loading does, so a name that is not UTF-8 reaches the same
  // file both times.
  return engine_->SaveToNativeFile(name, engineOptions);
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

std::string EngineAdapter::LastFailure() {
  return engine_->LastFailure();
}

}  // namespace ostrinel
