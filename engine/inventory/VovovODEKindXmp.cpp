// The catalog's XMP packet. A /Metadata stream without /Type /Metadata and
// /Subtype /XML is no packet to the summary, yet its data are still there for
// any reader to find, so it is reported too. Removing takes /Metadata out of
// the catalog; the writer then leaves the stream out.
#include <string_view>

#include "document/VovovODEDocument.h"
#include "filters/VovovODEDecodeLimit.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStreamPieces.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

constexpr char kWhere[] = "catalog";
constexpr char kUntypedDetail[] = "stream without /Type /Metadata";

TPDFDictionary* Catalog(TPDFDocument& document) {
  if (document.Trailer == nullptr) return nullptr;
  return PDFCast<TPDFDictionary>(document.ReadableObject(document.Trailer->GetValue("Root")));
}

bool IsName(TPDFObject* obj, const char* text) {
  auto* name = PDFCast<TPDFName>(obj);
  return name != nullptr && name->GetName() == text;
}

// The test GetXMPMetadata makes before it reads a packet.
bool IsTypedPacket(const TPDFDictionary& dict) {
  return dict.GetTypeName() == "Metadata" && (IsName(dict.GetValue("Subtype", true), "XML") ||
                                              IsName(dict.GetValue("SubType", true), "XML"));
}

// An empty stream, what a plain remove leaves, holds nothing to report.
void FindXmp(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  TPDFDictionary* catalog = Catalog(document);
  if (catalog == nullptr) return;
  auto* stream = PDFCast<TPDFStream>(document.ReadableObject(catalog->GetValue("Metadata")));
  if (stream == nullptr || stream->RawDataView().empty()) return;
  if (!IsTypedPacket(*stream->GetDictionary())) {
    findings.push_back({"xmp", kWhere, kUntypedDetail});
    return;
  }
  findings.push_back({"xmp", kWhere, XmpPacketDetail(*stream)});
}

bool RemoveXmp(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  if (TPDFDictionary* catalog = Catalog(document)) catalog->RemoveKey("Metadata");
  return true;
}

}  // namespace

TPDFMetadataKind XmpKind() {
  return {"xmp", FindXmp, RemoveXmp};
}

// The packet is counted as it decodes, not held.
std::string XmpPacketDetail(TPDFStream& stream) {
  std::size_t size = 0;
  const auto count = [&size](std::string_view piece) {
    size += piece.size();
    return true;
  };
  const TPiecesEnd end = DecodeStreamInPieces(stream, kMaxXmpPacketBytes, count);
  if (end == TPiecesEnd::kLimitPassed) {
    return "XMP packet, more than " + std::to_string(kMaxXmpPacketBytes >> 20) + " MiB";
  }
  // GetDecodedData gives no bytes for data that does not inflate.
  if (end != TPiecesEnd::kWhole) size = 0;
  return "XMP packet, " + std::to_string(size) + " bytes";
}

}  // namespace ostrinel
