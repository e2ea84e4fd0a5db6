// Byte-string text through the decoders and back: decoding never fails,
// yields only valid UTF-16, and the UTF-16 and UTF-8 forms give it back.
// Line splitting of the same bytes must make progress on every byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/VovovODEStringList.h"
#include "support/VovovODETextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrinel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string wide = PDFTextToWide(bytes);

  // A leading mark and a length prefix are consumed by the PDF text form.
  const bool plain = wide.empty() || (wide[0] != 0xFEFF && UnwrapWideText(wide) == wide);
  if (plain && PDFTextToWide(WideToPDFText(wide, true)) != wide) std::abort();

  std::u16string back;
  Utf8ToUtf16(Utf16ToUtf8(wide), TVovovODEUtf16Form::Machine, TVovovODEBomHandling::Keep,
              TVovovODEErrorHandling::Replace, back);
  if (back != wide) std::abort();

  TVovovODEStringList lines;
  lines.SetText(bytes);
  if (static_cast<size_t>(lines.Count()) > size + 1) std::abort();
  return 0;
}
