#include "inventory/VovovODEJpegImage.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filters/VovovODEASCII85.h"
#include "filters/VovovODEASCIIHex.h"
#include "filters/VovovODEDecodeLimit.h"
#include "filters/VovovODEFlate.h"
#include "inventory/VovovODEJpxImage.h"
#include "structure/VovovODEStreamPieces.h"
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

// jpeg without the bytes of segments (in file order, within jpeg).
std::string CutOut(std::string_view jpeg, const std::vector<TJpegSegment>& segments) {
  std::string out;
  out.reserve(jpeg.size());
  size_t copied = 0;
  for (const TJpegSegment& segment : segments) {
    out.append(jpeg.substr(copied, segment.Offset - copied));
    copied = segment.Offset + segment.Size;
  }
  out.append(jpeg.substr(copied));
  return out;
}

// The filters before DCTDecode, applied in reverse order to JPEG data given
// in pieces. The filter next to DCTDecode takes the pieces: Flate deflates
// them as they come, so only deflated bytes are held; the hex and ASCII85
// encoders take the data whole. The filters further out encode the output
// of that one, whole.
class TEncoder {
 public:
  // filters: those before DCTDecode, in /Filter order; every one encodable.
  explicit TEncoder(std::vector<TFilter> filters) : filters_(std::move(filters)) {}

  bool Push(std::string_view piece) {
    if (IsFlate(filters_.back().Name)) return deflater_.Push(piece);
    held_.append(piece);
    return true;
  }
  // The encoded data; nullopt when an encoder failed (only deflate can,
  // giving nothing; the others always add an end marker).
  std::optional<std::string> Finish() {
    std::string data = IsFlate(filters_.back().Name) ? deflater_.Finish()
                                                      : Encode(filters_.back().Name, held_);
    if (data.empty()) return std::nullopt;
    for (size_t i = filters_.size() - 1; i-- > 0;) {
      data = Encode(filters_[i].Name, data);
      if (data.empty()) return std::nullopt;
    }
    return data;
  }

 private:
  std::vector<TFilter> filters_;
  TDeflateStream deflater_;
  std::string held_;
};

}  // namespace

bool IsJpegStream(TPDFStream* stream) {
  std::vector<TFilter> filters = ReadFilters(stream);
  return !filters.empty() && (filters.back().Name == "DCTDecode" || filters.back().Name == "DCT");
}

bool CanRewriteJpegStream(TPDFStream* stream) {
  if (!IsJpegStream(stream) && !IsJpxStream(stream)) return false;
  std::vector<TFilter> filters = ReadFilters(stream);
  for (size_t i = 0; i + 1 < filters.size(); ++i) {
    if (!CanEncode(filters[i])) return false;
  }
  return true;
}

// The stream decoder passes DCTDecode data on as it is, so the decoded data
// is the JPEG file. The walk ends at the first scan, and its sink stops the
// decoding there.
std::optional<std::vector<TJpegSegment>> ReadJpegSegments(TPDFStream* stream) {
  if (ReadFilters(stream).size() == 1) return FindJpegMetadata(stream->GetRawData());
  TJpegSegmentWalk walk;
  DecodeStreamInPieces(*stream, kMaxJpegImageBytes,
                       [&walk](std::string_view piece) { return walk.Feed(piece); });
  if (!walk.Ended()) return std::nullopt;
  return walk.Result();
}

bool CutJpegSegments(TPDFStream* stream, std::vector<TJpegSegment> segments) {
  if (!CanRewriteJpegStream(stream)) return false;
  std::vector<TFilter> filters = ReadFilters(stream);
  if (filters.size() == 1) {
    std::string cut = CutOut(stream->GetRawData(), segments);
    stream->SetRawData(std::move(cut));
    return true;
  }
  filters.pop_back();
  TEncoder encoder(std::move(filters));
  TJpegSegmentCut cut(std::move(segments),
                      [&encoder](std::string_view piece) { return encoder.Push(piece); });
  const TPiecesEnd end = DecodeStreamInPieces(
      *stream, kMaxJpegImageBytes, [&cut](std::string_view piece) { return cut.Feed(piece); });
  if (end != TPiecesEnd::kWhole) return false;
  std::optional<std::string> encoded = encoder.Finish();
  if (!encoded) return false;
  stream->SetRawData(std::move(*encoded));
  return true;
}

}  // namespace ostrinel
