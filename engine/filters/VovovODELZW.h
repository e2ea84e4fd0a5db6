#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "filters/VovovODEDecodeLimit.h"
#include "filters/VovovODEPredictor.h"

namespace ostrinel {

// LZW carries the same predictor parameters as Flate.
using TPDFLZWParms = TPDFFlateParms;

// A decoder for LZW data with 9- to 12-bit codes, a clear code of 256 and an
// end code of 257. One object serves one Decode call.
class TPDFLZWDecompressor {
 public:
  // Codes are packed most significant bit first (the PDF order); when
  // cleared, least significant bit first.
  bool FillOrder = true;
  // The code width grows one code early (/EarlyChange 1).
  bool EarlyChange = false;

  TPDFLZWDecompressor() = default;
  TPDFLZWDecompressor(const TPDFLZWDecompressor&) = delete;
  TPDFLZWDecompressor& operator=(const TPDFLZWDecompressor&) = delete;

  // Decodes `data` up to its end code, or up to the last whole code when the
  // end code is missing, then undoes the predictor of `parms` (see
  // UndoPredictor). Never fails: bad codes give what the table makes of
  // them. Output that would pass `limit` bytes gives empty bytes and sets
  // *limitPassed (when given).
  std::string Decode(std::string_view data, const TPDFLZWParms& parms,
                     size_t limit = kMaxDecodedStreamBytes, bool* limitPassed = nullptr);

 private:
  // Where a table string lies in the output (strings of codes below 256 are
  // the code's byte itself). Length 0 marks an empty slot.
  struct TEntry {
    size_t Pos = 0;
    size_t Length = 0;
  };

  void ResetCodeWidth();
  uint32_t ReadCode();
  bool CopyWithin(size_t pos, size_t length);
  void Append(uint32_t code);
  void AppendWithOwnFirstByte();
  void AddString();
  void StepNextCode();
  void DecodeCodes();

  std::string_view Input;
  size_t BitPosition = 0;  // bits of the input consumed
  uint32_t CodeSize = 0;
  uint32_t ChangeCode = 0;
  uint32_t NextCode = 0;
  std::vector<TEntry> Table;
  TEntry Previous;  // the string of the previous code, as it lies in the output
  TEntry Current;   // the string just appended
  std::string Output;
  size_t Limit = 0;
  bool Overflow = false;
};

}  // namespace ostrinel
