// web-capture: what a web capture records of where and when the pages of a
// document were fetched: the catalog's /SpiderInfo, the /IDS and /URLS name
// trees (digital identifiers and addresses, each mapped to a content set),
// the content sets with their source addresses and times, and the /ID of
// every page and image or form that a capture made, which links it to its
// content set. Taking the trees out leaves the content sets unreached, and
// the writer drops them.
#include <algorithm>
#include <string_view>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "web-capture";
constexpr std::string_view kCapturedKeys[] = {"SpiderContentSet", "ID"};
constexpr const char* kTreeKeys[] = {"IDS", "URLS"};
// What a content set says of its source; removed from one still reached.
constexpr const char* kContentSetKeys[] = {"SI", "ID", "TS"};
// An address or identifier longer than this is shown cut: a detail is one line.
constexpr size_t kMaxBytesShown = 120;
// Digital identifiers are 16-byte digests; a longer one is shown cut.
constexpr size_t kMaxIdBytesShown = 32;

TPDFDictionary* ReadableDictionary(TPDFDocument& document, TPDFObject* value) {
  return PDFCast<TPDFDictionary>(document.ReadableObject(value));
}

TPDFDictionary* Catalog(TPDFDocument& document) {
  if (document.Trailer == nullptr) return nullptr;
  return ReadableDictionary(document, document.Trailer->GetValue("Root"));
}

std::string Cut(std::string text) {
  return text.size() > kMaxBytesShown ? text.substr(0, kMaxBytesShown) + "..." : text;
}

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < std::min(bytes.size(), kMaxIdBytesShown); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return "<" + hex + (bytes.size() > kMaxIdBytesShown ? "...>" : ">");
}

std::string TextOf(TPDFDocument& document, TPDFObject* value) {
  auto* text = PDFCast<TPDFString>(document.ReadableObject(value));
  return text != nullptr ? TextStringToUtf8(text->GetBytes()) : std::string();
}

// True for a page, or an image or form XObject, with a digital identifier.
bool HoldsCaptureId(const TPDFReachedDictionary& reached) {
  if (PDFCast<TPDFString>(reached.Dictionary->GetValue("ID", true)) == nullptr) return false;
  if (reached.Stream == nullptr) return reached.Dictionary->GetTypeName() == "Page";
  auto* subtype = PDFCast<TPDFName>(reached.Dictionary->GetValue("Subtype", true));
  return subtype != nullptr && (subtype->GetName() == "Image" || subtype->GetName() == "Form");
}

bool IsContentSet(TPDFDictionary* dict) {
  return dict->GetTypeName() == "SpiderContentSet" &&
         std::any_of(std::begin(kContentSetKeys), std::end(kContentSetKeys),
                     [dict](const char* key) { return dict->IndexOfKey(key) >= 0; });
}

// "page set, http://example.com/, captured D:2024...": the first source's
// address (a string, or a URL alias's /U) and time.
std::string ContentSetDetail(TPDFDocument& document, TPDFDictionary* set) {
  auto* type = PDFCast<TPDFName>(set->GetValue("S", true));
  std::string detail = type != nullptr && type->GetName() == "SIS" ? "image set" : "page set";
  TPDFObject* sources = document.ReadableObject(set->GetValue("SI"));
  if (auto* list = PDFCast<TPDFArray>(sources)) sources = document.ReadableObject(list->GetItem(0));
  auto* source = PDFCast<TPDFDictionary>(sources);
  if (source == nullptr) return detail;
  std::string address = TextOf(document, source->GetValue("AU"));
  if (auto* alias = ReadableDictionary(document, source->GetValue("AU"))) {
    address = TextOf(document, alias->GetValue("U"));
  }
  if (!address.empty()) detail += ", " + Cut(address);
  std::string time = TextOf(document, source->GetValue("TS"));
  if (time.empty()) time = TextOf(document, set->GetValue("TS"));
  return time.empty() ? detail : detail + ", captured " + time;
}

void FindCatalogEntries(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  TPDFDictionary* catalog = Catalog(document);
  if (catalog == nullptr) return;
  if (catalog->IndexOfKey("SpiderInfo") >= 0) {
    TPDFDictionary* info = ReadableDictionary(document, catalog->GetValue("SpiderInfo"));
    auto* version = PDFCast<TPDFNumeric>(info != nullptr ? info->GetValue("V", true) : nullptr);
    findings.push_back(
        {kKind, "catalog",
         version != nullptr ? "/SpiderInfo, version " + Cut(version->Serialize()) : "/SpiderInfo"});
  }
  TPDFDictionary* names = ReadableDictionary(document, catalog->GetValue("Names"));
  for (const char* key : kTreeKeys) {
    if (names == nullptr || names->IndexOfKey(key) < 0) continue;
    findings.push_back({kKind, "catalog /Names", std::string("/") + key + " name tree"});
  }
}

void FindWebCapture(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  FindCatalogEntries(document, findings);
  std::vector<TPDFReachedDictionary> found;
  std::vector<std::string> details;
  VisitReachableDictionaries(document, kCapturedKeys, [&](const TPDFReachedDictionary& reached) {
    if (IsContentSet(reached.Dictionary)) {
      found.push_back(reached);
      details.push_back(ContentSetDetail(document, reached.Dictionary));
    } else if (HoldsCaptureId(reached)) {
      auto* id = PDFCast<TPDFString>(reached.Dictionary->GetValue("ID", true));
      found.push_back(reached);
      details.push_back("/ID " + HexOf(id->GetBytes()));
    }
  });
  std::vector<std::string> places = PlacesOf(document, found);
  for (size_t i = 0; i < found.size(); ++i) findings.push_back({kKind, places[i], details[i]});
}

void RemoveEveryKey(TPDFDictionary* dict, const std::string& key) {
  while (dict != nullptr && dict->IndexOfKey(key) >= 0) dict->RemoveKey(key);
}

bool RemoveWebCapture(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  if (TPDFDictionary* catalog = Catalog(document)) {
    RemoveEveryKey(catalog, "SpiderInfo");
    TPDFDictionary* names = ReadableDictionary(document, catalog->GetValue("Names"));
    for (const char* key : kTreeKeys) RemoveEveryKey(names, key);
  }
  VisitReachableDictionaries(document, kCapturedKeys, [](const TPDFReachedDictionary& reached) {
    if (IsContentSet(reached.Dictionary)) {
      for (const char* key : kContentSetKeys) RemoveEveryKey(reached.Dictionary, key);
    } else if (HoldsCaptureId(reached)) {
      RemoveEveryKey(reached.Dictionary, "ID");
    }
  });
  return true;
}

}  // namespace

TPDFMetadataKind WebCaptureKind() {
  return {kKind, FindWebCapture, RemoveWebCapture};
}

}  // namespace ostrinel
