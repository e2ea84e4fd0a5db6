#include "inventory/VovovODEJpegImage.h"

#include <vector>

#include "filters/VovovODEASCII85.h"
#include "filters/VovovODEASCIIHex.h"
#include "filters/VovovODEDecodeLimit.h"
#include "filters/VovovODEFlate.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

struct TFilter {
  std::string Name;
  TPDFDictionary* Parms = nullptr;  // owned by the document's store
};

// The /Filter names in order with their /DecodeParms (a single dictionary
// goes to the first filter); an item that is no name gives an empty name,
// which no encoder takes.
std::vector<TFilter> ReadFilters(TPDFStream* stream) {
  TPDFDictionary* dict = stream->GetDictionary();
  std::vector<TFilter> filters;
  TPDFObject* filter = dict->GetValue("Filter", true);
  if (auto* name = PDFCast<TPDFName>(filter)) filters.push_back({name->GetName()});
  if (auto* array = PDFCast<TPDFArray>(filter)) {
    for (int i = 0; i < array->Count(); ++i) {
      auto* item = PDFCast<TPDFName>(array->GetItem(i));
      filters.push_back({item != nullptr ? item->GetName() : std::string()});
    }
  }
  TPDFObject* parms = dict->GetValue("DecodeParms", true);
  if (parms == nullptr) parms = dict->GetValue("DP", true);
  if (auto* single = PDFCast<TPDFDictionary>(parms); single && !filters.empty()) {
    filters[0].Parms = single;
  }
  if (auto* array = PDFCast<TPDFArray>(parms)) {
    for (size_t i = 0; i < filters.size() && i < static_cast<size_t>(array->Count()); ++i) {
      TPDFObject* item = array->GetItem(static_cast<int>(i));
      if (auto* ref = PDFCast<TPDFIndRef>(item)) item = ref->Resolve();
      filters[i].Parms = PDFCast<TPDFDictionary>(item);
    }
  }
  return filters;
}

bool IsFlate(const std::string& name) {
  return name == "FlateDecode" || name == "Fl";
}
bool IsASCIIHex(const std::string& name) {
  return name == "ASCIIHexDecode" || name == "AHx";
}
bool IsASCII85(const std::string& name) {
  return name == "ASCII85Decode" || name == "A85";
}

bool CanEncode(const TFilter& filter) {
  if (IsASCIIHex(filter.Name) || IsASCII85(filter.Name)) return true;
  return IsFlate(filter.Name) &&
         (filter.Parms == nullptr || filter.Parms->GetIntegerEntry("Predictor", 1) < 2);
}

std::string Encode(const std::string& name, std::string_view data) {
  if (IsFlate(name)) return FlateCompress(data);
  if (IsASCIIHex(name)) return EncodeASCIIHex(data);
  return EncodeASCII85(data);
}

}  // namespace

bool IsJpegStream(TPDFStream* stream) {
  std::vector<TFilter> filters = ReadFilters(stream);
  return !filters.empty() && (filters.back().Name == "DCTDecode" || filters.back().Name == "DCT");
}

bool CanRewriteJpegStream(TPDFStream* stream) {
  if (!IsJpegStream(stream)) return false;
  std::vector<TFilter> filters = ReadFilters(stream);
  for (size_t i = 0; i + 1 < filters.size(); ++i) {
    if (!CanEncode(filters[i])) return false;
  }
  return true;
}

// The stream decoder passes DCTDecode data on as it is, so the decoded data
// is the JPEG file.
std::string_view ReadJpegBytes(TPDFStream* stream, std::string& decoded) {
  if (ReadFilters(stream).size() == 1) return stream->GetRawData();
  decoded = stream->GetDecodedData(kMaxJpegImageBytes);
  return decoded;
}

bool WriteJpegBytes(TPDFStream* stream, std::string_view jpeg) {
  if (!CanRewriteJpegStream(stream)) return false;
  std::vector<TFilter> filters = ReadFilters(stream);
  std::string data(jpeg);
  for (size_t i = filters.size() - 1; i-- > 0;) {
    data = Encode(filters[i].Name, data);
    // Only a failed deflate gives nothing; the others always add an end marker.
    if (data.empty()) return false;
  }
  stream->SetRawData(data);
  return true;
}

}  // namespace ostrinel
