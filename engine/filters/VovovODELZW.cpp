#include "filters/VovovODELZW.h"

#include <algorithm>
#include <cstring>

namespace ostrinel {
namespace {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstFreeCode = 258;
constexpr uint32_t kInitialCodeSize = 9;
constexpr uint32_t kMaxCodeSize = 12;
constexpr uint32_t kTableSize = 1u << kMaxCodeSize;
// Once the table is full, new strings keep replacing its last slot.
constexpr uint32_t kLastSlot = kTableSize - 1;
// No string of a well-formed 12-bit table is longer. Hostile data that keeps
// extending the last slot, or carries strings across clear codes, could
// otherwise grow one string without end.
constexpr size_t kMaxStringLength = kTableSize;

}  // namespace

void TPDFLZWDecompressor::ResetCodeWidth() {
  CodeSize = kInitialCodeSize;
  ChangeCode = (1u << CodeSize) - (EarlyChange ? 2 : 1);
}

// The next code, or the end code when fewer bits than a whole code remain:
// a stream without its end code stops at its last whole code.
uint32_t TPDFLZWDecompressor::ReadCode() {
  if (BitPosition + CodeSize > Input.size() * 8) return kEndCode;
  const size_t first = BitPosition / 8;
  const uint32_t shift = BitPosition % 8;
  uint32_t window = 0;
  for (size_t i = 0; i < 3; ++i) {
    const uint32_t byte = first + i < Input.size() ? static_cast<uint8_t>(Input[first + i]) : 0;
    window |= FillOrder ? byte << (16 - 8 * i) : byte << (8 * i);
  }
  BitPosition += CodeSize;
  const uint32_t mask = (1u << CodeSize) - 1;
  return (FillOrder ? window >> (24 - shift - CodeSize) : window >> shift) & mask;
}

// Copies `length` bytes from `pos` of the output to its end.
bool TPDFLZWDecompressor::CopyWithin(size_t pos, size_t length) {
  if (length > Limit - Output.size()) {
    Overflow = true;
    return false;
  }
  const size_t end = Output.size();
  Output.resize(end + length);
  std::memcpy(Output.data() + end, Output.data() + pos, length);
  return true;
}

void TPDFLZWDecompressor::Append(uint32_t code) {
  Current = TEntry{Output.size(), 0};
  if (code < kClearCode) {
    if (Output.size() >= Limit) {
      Overflow = true;
      return;
    }
    Output += static_cast<char>(code);
    Current.Length = 1;
  } else if (CopyWithin(Table[code].Pos, Table[code].Length)) {
    Current.Length = Table[code].Length;
  }
}

// A code not yet in the table stands for the previous string followed by its
// own first byte.
void TPDFLZWDecompressor::AppendWithOwnFirstByte() {
  Current = TEntry{Output.size(), 0};
  if (Previous.Length == 0 || Previous.Length >= kMaxStringLength) return;
  if (CopyWithin(Previous.Pos, Previous.Length) && CopyWithin(Previous.Pos, 1)) {
    Current.Length = Previous.Length + 1;
  }
}

// The previous string and the first byte of the current one lie next to each
// other in the output, so the new string is a span starting at the previous.
void TPDFLZWDecompressor::AddString() {
  if (Current.Length == 0 || Previous.Length >= kMaxStringLength) return;
  Table[NextCode] = TEntry{Previous.Pos, Previous.Length + 1};
}

void TPDFLZWDecompressor::StepNextCode() {
  if (NextCode == ChangeCode && CodeSize < kMaxCodeSize) {
    ++CodeSize;
    ChangeCode = (1u << CodeSize) - (EarlyChange ? 2 : 1);
  }
  if (NextCode < kLastSlot) ++NextCode;
}

void TPDFLZWDecompressor::DecodeCodes() {
  ResetCodeWidth();
  NextCode = kFirstFreeCode;
  uint32_t code = ReadCode();
  if (code == kClearCode) code = ReadCode();
  if (code == kEndCode) return;
  Append(code);
  Previous = Current;
  while (!Overflow) {
    code = ReadCode();
    if (code == kEndCode) break;
    if (code == kClearCode) {
      // The previous string is kept: the next string lands in the end code's
      // slot, where it is never read, and numbering resumes at 258.
      ResetCodeWidth();
      NextCode = kEndCode;
      continue;
    }
    if (code < NextCode) {
      Append(code);
    } else {
      AppendWithOwnFirstByte();
    }
    AddString();
    StepNextCode();
    Previous = Current;
  }
}

std::string TPDFLZWDecompressor::Decode(std::string_view data, const TPDFLZWParms& parms,
                                        size_t limit, bool* limitPassed) {
  Input = data;
  BitPosition = 0;
  Limit = limit;
  Overflow = false;
  Output.clear();
  Output.reserve(std::min(data.size() * 2, limit));
  Table.assign(kTableSize, TEntry{});
  Previous = Current = TEntry{};
  DecodeCodes();
  if (Overflow) {
    if (limitPassed != nullptr) *limitPassed = true;
    return {};
  }
  if (parms.Predictor < 2) return std::move(Output);
  return UndoPredictor(Output, parms);
}

}  // namespace ostrinel
