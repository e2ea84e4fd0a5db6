/*
 * Derives XMP properties from the information dictionary by walking a fixed table of equivalents.
 * For each row the matching entry is looked up, dates are rewritten in XMP form, and a property is
 * added if a value remains. The result therefore follows the table's order, not the dictionary's,
 * and is empty when nothing matches.
 */
#include "PdfaAgreement.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "XmpDateFromPdf.h"

namespace ostrinel {
namespace {

constexpr char kDc[] = "http://purl.org/dc/elements/1.1/";
constexpr char kPdf[] = "http://ns.adobe.com/pdf/1.3/";
constexpr char kXmp[] = "http://ns.adobe.com/xap/1.0/";

// An information key and the XMP property equivalent to it.
struct Equivalent {
  std::string_view key;
  const char* uri;
  const char* prefix;
  const char* name;
  XmpProperty::Form form;
  bool date;  // the value is a PDF date, written as an XMP date
};

// ModDate has two rows, so one entry yields both ModifyDate and MetadataDate with the same value.
const Equivalent kEquivalents[] = {
    {"Title", kDc, "dc", "title", XmpProperty::Form::kLangAlt, false},
    {"Author", kDc, "dc", "creator", XmpProperty::Form::kSeq, false},
    {"Subject", kDc, "dc", "description", XmpProperty::Form::kLangAlt, false},
    {"Keywords", kPdf, "pdf", "Keywords", XmpProperty::Form::kText, false},
    {"Producer", kPdf, "pdf", "Producer", XmpProperty::Form::kText, false},
    {"Creator", kXmp, "xmp", "CreatorTool", XmpProperty::Form::kText, false},
    {"CreationDate", kXmp, "xmp", "CreateDate", XmpProperty::Form::kText, true},
    {"ModDate", kXmp, "xmp", "ModifyDate", XmpProperty::Form::kText, true},
    {"ModDate", kXmp, "xmp", "MetadataDate", XmpProperty::Form::kText, true},
};

// The first entry named key, which is the one a reader takes.
const InformationEntry* Find(const std::vector<InformationEntry>& information,
                             std::string_view key) {
  // The pointer returned refers into information, so it holds only while that vector is unchanged.
  const auto found = std::find_if(information.begin(), information.end(),
                                  [&](const InformationEntry& entry) { return entry.key == key; });
  return found != information.end() ? &*found : nullptr;
}

}  // namespace

std::vector<XmpProperty> PdfaAgreement(const std::vector<InformationEntry>& information) {
  std::vector<XmpProperty> properties;
  for (const Equivalent& equivalent : kEquivalents) {
    const InformationEntry* entry = Find(information, equivalent.key);
    // Only the first entry of a key counts: if it is not text, the property is skipped even when a
    // later duplicate is text.
    if (entry == nullptr || !entry->is_text) continue;
    std::optional<std::string> value = entry->value;
    // A date that cannot be converted leaves value empty, and the row is dropped rather than
    // written with the raw PDF text.
    if (equivalent.date) value = XmpDateFromPdf(entry->value);
    if (!value) continue;
    properties.push_back(
        {equivalent.uri, equivalent.prefix, equivalent.name, std::move(*value), equivalent.form});
  }
  return properties;
}

}  // namespace ostrinel
