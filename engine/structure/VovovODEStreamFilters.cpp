/*
 * Reads a stream dictionary's filter list and decodes data through one filter at a time.
 * ReadStreamFilters builds the entries and AttachParameters then gives them their parameter
 * dictionaries, still owned by the store. Callers walk that list themselves, asking DecodesFilter
 * or IsPlainFlate how to treat an entry and ApplyStreamFilter to decode it. The name tests are
 * shared by these functions, so they agree on which spellings count as one filter.
 */
#include "structure/VovovODEStreamFilters.h"

#include "filters/VovovODEASCII85.h"
#include "filters/VovovODEASCIIHex.h"
#include "filters/VovovODEFlate.h"
#include "filters/VovovODELZW.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

bool IsFlate(const std::string& name) {
  return name == "FlateDecode" || name == "Fl";
}
bool IsASCII85(const std::string& name) {
  return name == "ASCII85Decode" || name == "A85";
}
bool IsASCIIHex(const std::string& name) {
  return name == "ASCIIHexDecode" || name == "AHx";
}
bool IsLzw(const std::string& name) {
  return name == "LZWDecode";
}

// Needs at least one filter, because a single dictionary goes to entry 0 without a check.
void AttachParameters(TPDFDictionary* dict, std::vector<TStreamFilter>& filters) {
  const char* key = dict->IndexOfKey("DecodeParms") >= 0 ? "DecodeParms" : "DP";
  TPDFObject* parms = dict->GetValue(key, true);
  if (auto* single = PDFCast<TPDFDictionary>(parms)) {
    filters[0].Parms = single;
  } else if (auto* array = PDFCast<TPDFArray>(parms)) {
    for (int k = 0; k < array->Count() && static_cast<size_t>(k) < filters.size(); ++k) {
      TPDFObject* item = array->GetItem(k);
      // Array items may be indirect references, so they are resolved before the cast. An item that
      // is no dictionary leaves its filter without parameters.
      if (auto* ref = PDFCast<TPDFIndRef>(item)) item = ref->Resolve();
      filters[static_cast<size_t>(k)].Parms = PDFCast<TPDFDictionary>(item);
    }
  }
}

TPDFFlateParms ReadPredictorParms(TPDFDictionary* parms) {
  TPDFFlateParms result;
  // Each field is its own fallback, so an absent entry keeps the default set by TPDFFlateParms.
  result.Colors = parms->GetIntegerEntry("Colors", result.Colors);
  result.BitsPerComponent = parms->GetIntegerEntry("BitsPerComponent", result.BitsPerComponent);
  result.Columns = parms->GetIntegerEntry("Columns", result.Columns);
  result.Predictor = parms->GetIntegerEntry("Predictor", result.Predictor);
  return result;
}

std::string ApplyLzw(TPDFDictionary* parms, const std::string& data, size_t limit,
                     bool* limitPassed) {
  TPDFLZWDecompressor lzw;
  TPDFLZWParms lzwParms;
  int32_t earlyChange = 1;
  if (parms != nullptr) {
    lzwParms = ReadPredictorParms(parms);
    earlyChange = parms->GetIntegerEntry("EarlyChange", 1);
  }
  // Only 1, also the value for a missing entry, turns early change on; 0 or 2 turns it off.
  lzw.EarlyChange = earlyChange == 1;
  return lzw.Decode(data, lzwParms, limit, limitPassed);
}

}  // namespace

std::vector<TStreamFilter> ReadStreamFilters(TPDFDictionary* dict) {
  std::vector<TStreamFilter> filters;
  TPDFObject* filter = dict->GetValue("Filter", true);
  if (auto* name = PDFCast<TPDFName>(filter)) {
    filters.push_back({name->GetName(), nullptr});
  } else if (auto* array = PDFCast<TPDFArray>(filter)) {
    for (int i = 0; i < array->Count(); ++i) {
      if (auto* item = PDFCast<TPDFName>(array->GetItem(i))) {
        filters.push_back({item->GetName(), nullptr});
      }
    }
  }
  if (!filters.empty()) AttachParameters(dict, filters);
  return filters;
}

bool DecodesFilter(const TStreamFilter& filter) {
  const std::string& name = filter.Name;
  // Keep this in step with ApplyStreamFilter: a name accepted here but answered there with nullopt
  // would reach the piecewise decoder as empty data.
  return IsFlate(name) || IsASCII85(name) || IsASCIIHex(name) || IsLzw(name);
}

bool IsPlainFlate(const TStreamFilter& filter) {
  // Without parameters, or with Predictor 1, no row prediction has to be undone; Predictor 12
  // makes this false and the caller then gathers the whole input first.
  return IsFlate(filter.Name) &&
         (filter.Parms == nullptr || ReadPredictorParms(filter.Parms).Predictor < 2);
}

std::optional<std::string> ApplyStreamFilter(const TStreamFilter& filter, const std::string& data,
                                             size_t limit, bool* limitPassed) {
  const std::string& name = filter.Name;
  if (IsFlate(name)) {
    if (filter.Parms == nullptr) return FlateDecompress(data, limit, limitPassed);
    return FlateDecodeWithPredictor(data, ReadPredictorParms(filter.Parms), limit, limitPassed);
  }
  // The two ASCII decoders take no limit and leave *limitPassed as it was, so the caller must set
  // it to false beforehand.
  if (IsASCII85(name)) return DecodeASCII85(data);
  if (IsASCIIHex(name)) return DecodeASCIIHex(data);
  if (IsLzw(name)) return ApplyLzw(filter.Parms, data, limit, limitPassed);
  return std::nullopt;
}

}  // namespace ostrinel
