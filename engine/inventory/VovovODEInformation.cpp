/*
 * Lists the entries of the trailer's /Info dictionary as UTF-8 pairs, in the dictionary's order.
 * Strings are decoded as text and flagged so; other values are shown in serialized form, streams
 * by size. A missing trailer or /Info gives an empty list.
 */
#include "inventory/VovovODEInformation.h"

#include "document/VovovODEDocument.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"
#include "support/VovovODEUnicode.h"

namespace ostrinel {
namespace {

std::string NameToUtf8(const std::string& name) {
  std::u16string wide;
  Utf8ToUtf16(name, TVovovODEUtf16Form::Machine, TVovovODEBomHandling::Keep,
              TVovovODEErrorHandling::Replace, wide);
  return Utf16ToUtf8(wide);
}

// A stream is named by its size: its data are no text to show.
std::string ShownPDFText(TPDFObject* value) {
  if (value == nullptr) return "null";
  if (auto* stream = PDFCast<TPDFStream>(value)) {
    return "stream of " + std::to_string(stream->RawDataView().size()) + " bytes";
  }
  std::string text = value->Serialize();
  // The cut counts bytes and can split a multibyte character, so the conversion to UTF-8 has to
  // come after it, to replace the broken end.
  if (text.size() > kMaxShownValueBytes) text = text.substr(0, kMaxShownValueBytes) + "...";
  return NameToUtf8(text);
}

}  // namespace

std::vector<TPDFInformationEntry> ReadInformation(TPDFDocument& document) {
  std::vector<TPDFInformationEntry> entries;
  if (document.Trailer == nullptr) return entries;
  auto* info =
      PDFCast<TPDFDictionary>(document.ReadableObject(document.Trailer->GetValue("Info")));
  if (info == nullptr) return entries;
  for (int i = 0; i < info->Count(); ++i) {
    TPDFName* key = nullptr;
    TPDFObject* value = nullptr;
    if (!info->GetEntry(i, key, value)) break;
    // Resolved before the cast below, or a string held by reference would be listed as something
    // other than text.
    value = document.ReadableObject(value);
    TPDFInformationEntry entry;
    entry.Key = NameToUtf8(key->GetName());
    if (auto* text = PDFCast<TPDFString>(value)) {
      entry.Value = TextStringToUtf8(text->GetBytes());
      entry.IsText = true;
    } else {
      entry.Value = ShownPDFText(value);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace ostrinel
