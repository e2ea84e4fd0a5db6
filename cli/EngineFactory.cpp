#include "EngineFactory.h"

#include <string>

namespace ostrinel {
namespace {

// Stands in for the engine facade TVovovODE0724 until an adapter of it to
// MetadataEngine exists: it loads no file, so every open reports that the metadata
// cannot be read and every remove fails. Nothing is ever written.
class NoPdfEngine final : public MetadataEngine {
 public:
  int LoadFromFile(const std::string&) override { return 0; }
  std::string GetXMPMetadata() override { return std::string(); }
  int SetXMPMetadata(const std::string&) override { return 0; }
  int SaveToFile(const std::string&) override { return 0; }
  void ReleaseDocuments() override {}
};

}  // namespace

// The one line to change once the facade's adapter exists.
std::unique_ptr<MetadataEngine> MakeEngine() {
  return std::make_unique<NoPdfEngine>();
}

}  // namespace ostrinel
