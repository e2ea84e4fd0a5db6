#include "EngineAdapter.h"

#include "facade/VovovODE0724.h"

namespace ostrinel {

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

int EngineAdapter::SaveToFile(const std::string& utf8Name) {
  return engine_->SaveToFile(utf8Name);
}

bool EngineAdapter::LastSaveKeptOwner() {
  return engine_->LastSaveKeptOwner();
}

void EngineAdapter::ReleaseDocuments() {
  engine_->ReleaseLoadedDocuments();
}

}  // namespace ostrinel
