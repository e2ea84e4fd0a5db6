// GetDecodedData: a stream's data run through the filters of its /Filter
// list that the engine knows (Flate with predictors, LZW, ASCII85, ASCII hex),
// in order.
// Any other filter passes its input on unchanged.
#include <string>
#include <utility>
#include <vector>

#include "filters/VovovODEASCII85.h"
#include "filters/VovovODEASCIIHex.h"
#include "filters/VovovODEFlate.h"
#include "filters/VovovODELZW.h"
#include "structure/VovovODEStructure.h"

namespace ostrinel {
namespace {

// One entry of the filter list: the filter's name and its parameter
// dictionary, nil when it has none.
using TFilterList = std::vector<std::pair<std::string, TPDFDictionary*>>;

// The names of /Filter in order: a name gives one, an array the names among
// its items (other items are skipped, and the later ones move up).
TFilterList ReadFilterNames(TPDFDictionary* dict) {
  TFilterList filters;
  TPDFObject* filter = dict->GetValue("Filter", true);
  if (auto* name = PDFCast<TPDFName>(filter)) {
    filters.emplace_back(name->GetName(), nullptr);
  } else if (auto* array = PDFCast<TPDFArray>(filter)) {
    for (int i = 0; i < array->Count(); ++i) {
      if (auto* item = PDFCast<TPDFName>(array->GetItem(i))) {
        filters.emplace_back(item->GetName(), nullptr);
      }
    }
  }
  return filters;
}

// /DecodeParms (or its short form /DP when it is absent): a dictionary goes
// to the first filter, an array's dictionaries to the filters at their
// positions.
void AttachParameters(TPDFDictionary* dict, TFilterList& filters) {
  const char* key = dict->IndexOfKey("DecodeParms") >= 0 ? "DecodeParms" : "DP";
  TPDFObject* parms = dict->GetValue(key, true);
  if (auto* single = PDFCast<TPDFDictionary>(parms)) {
    filters[0].second = single;
  } else if (auto* array = PDFCast<TPDFArray>(parms)) {
    for (int k = 0; k < array->Count() && static_cast<size_t>(k) < filters.size(); ++k) {
      TPDFObject* item = array->GetItem(k);
      if (auto* ref = PDFCast<TPDFIndRef>(item)) item = ref->Resolve();
      filters[static_cast<size_t>(k)].second = PDFCast<TPDFDictionary>(item);
    }
  }
}

TPDFFlateParms ReadPredictorParms(TPDFDictionary* parms) {
  TPDFFlateParms result;
  result.Colors = parms->GetIntegerEntry("Colors", result.Colors);
  result.BitsPerComponent = parms->GetIntegerEntry("BitsPerComponent", result.BitsPerComponent);
  result.Columns = parms->GetIntegerEntry("Columns", result.Columns);
  result.Predictor = parms->GetIntegerEntry("Predictor", result.Predictor);
  return result;
}

// Every stage gets the whole limit: ASCII85 at most quadruples its input,
// the hex and predictor stages shrink theirs, and the expanding ones stop at
// the limit.
std::string ApplyFilter(const std::string& name, TPDFDictionary* parms, const std::string& data,
                        size_t limit, bool* limitPassed) {
  if (name == "FlateDecode" || name == "Fl") {
    if (parms == nullptr) return FlateDecompress(data, limit, limitPassed);
    TPDFFlateParms flate = ReadPredictorParms(parms);
    if (flate.Predictor < 2) return FlateDecompress(data, limit, limitPassed);
    return FlateDecodeWithPredictor(data, flate, limit, limitPassed);
  }
  if (name == "ASCII85Decode" || name == "A85") return DecodeASCII85(data);
  if (name == "ASCIIHexDecode" || name == "AHx") return DecodeASCIIHex(data);
  if (name == "LZWDecode") {
    TPDFLZWDecompressor lzw;
    TPDFLZWParms lzwParms;
    int32_t earlyChange = 1;
    if (parms != nullptr) {
      lzwParms = ReadPredictorParms(parms);
      earlyChange = parms->GetIntegerEntry("EarlyChange", 1);
    }
    lzw.EarlyChange = earlyChange == 1;
    return lzw.Decode(data, lzwParms, limit, limitPassed);
  }
  return data;
}

}  // namespace

std::string TPDFStream::GetDecodedData(size_t limit, bool* limitPassed) {
  TFilterList filters = ReadFilterNames(dictionary_);
  std::string data = rawData_;
  if (!filters.empty()) {
    AttachParameters(dictionary_, filters);
    for (const auto& [name, parms] : filters) {
      data = ApplyFilter(name, parms, data, limit, limitPassed);
    }
  }
  if (data.size() <= limit) return data;
  if (limitPassed != nullptr) *limitPassed = true;
  return std::string();
}

}  // namespace ostrinel
