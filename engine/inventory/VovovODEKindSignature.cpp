// signature: the signature dictionaries of signed form fields (the field's
// /V), which name the signer, when, where and why they signed, and carry the
// signer's certificates. Any change to the file breaks such a signature, so
// the workflow refuses to clean a signed file unless asked to break it; this
// remover then takes the signatures out: each field's /V, the catalog's
// /Perms (DocMDP, UR3) and /AcroForm /SigFlags. The fields and their
// appearances stay, so the page looks as it did.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/VovovODEDocument.h"
#include "inventory/VovovODEDocumentWalk.h"
#include "inventory/VovovODEMetadataKinds.h"
#include "inventory/VovovODESignatureSigner.h"
#include "structure/VovovODEStructure.h"
#include "support/VovovODEPDFText.h"

namespace ostrinel {
namespace {

constexpr char kKind[] = "signature";
// Keys that mark an annotation as a form field's widget, merged with its
// field (/FT) or a kid of one (/Parent).
constexpr std::string_view kWidgetKeys[] = {"FT", "Parent"};
// Deeper field trees are not entered: real forms nest a few levels, and a
// hostile tree could nest until the stack runs out.
constexpr int kMaxFieldDepth = 64;

// One signed field: its dictionary, its full name and its signature.
struct TSignedField {
  TPDFDictionary* Field = nullptr;      // owned by the document's store
  TPDFDictionary* Signature = nullptr;  // owned by the document's store
  std::string Name;
};

TPDFDictionary* ReadableDictionary(TPDFDocument& document, TPDFObject* value) {
  return PDFCast<TPDFDictionary>(document.ReadableObject(value));
}

TPDFDictionary* Catalog(TPDFDocument& document) {
  if (document.Trailer == nullptr) return nullptr;
  return ReadableDictionary(document, document.Trailer->GetValue("Root"));
}

TPDFDictionary* AcroForm(TPDFDocument& document) {
  TPDFDictionary* catalog = Catalog(document);
  return catalog != nullptr ? ReadableDictionary(document, catalog->GetValue("AcroForm")) : nullptr;
}

std::string TextEntry(TPDFDocument& document, TPDFDictionary* dict, const char* key) {
  auto* text = PDFCast<TPDFString>(document.ReadableObject(dict->GetValue(key)));
  return text != nullptr ? TextStringToUtf8(text->GetBytes()) : std::string();
}

std::string NameEntry(TPDFDictionary* dict, const char* key) {
  auto* name = PDFCast<TPDFName>(dict->GetValue(key, true));
  return name != nullptr ? name->GetName() : std::string();
}

// Walks the field tree below the form's /Fields; each field dictionary is
// entered once, so a tree that loops ends.
class TFieldWalk {
 public:
  explicit TFieldWalk(TPDFDocument& document) : document_(document) {}

  std::vector<TSignedField> SignedFields() {
    TPDFDictionary* form = AcroForm(document_);
    if (form != nullptr) VisitKids(form->GetValue("Fields"), "", "", 0);
    return std::move(signed_);
  }

 private:
  void VisitKids(TPDFObject* value, const std::string& prefix, const std::string& type, int depth) {
    auto* kids = PDFCast<TPDFArray>(document_.ReadableObject(value));
    if (kids == nullptr || depth > kMaxFieldDepth) return;
    for (int i = 0; i < kids->Count(); ++i) {
      TPDFDictionary* field = ReadableDictionary(document_, kids->GetItem(i));
      if (field != nullptr && entered_.insert(field).second) Visit(field, prefix, type, depth);
    }
  }

  // /FT is inheritable; a partial name /T adds a part to the full name.
  void Visit(TPDFDictionary* field, const std::string& prefix, std::string type, int depth) {
    if (field->IndexOfKey("FT") >= 0) type = NameEntry(field, "FT");
    std::string name = prefix;
    if (field->IndexOfKey("T") >= 0) {
      name += (name.empty() ? "" : ".") + TextEntry(document_, field, "T");
    }
    TPDFDictionary* signature = ReadableDictionary(document_, field->GetValue("V"));
    if (type == "Sig" && signature != nullptr) signed_.push_back({field, signature, name});
    VisitKids(field->GetValue("Kids"), name, type, depth + 1);
  }

  TPDFDocument& document_;
  std::unordered_set<const TPDFDictionary*> entered_;
  std::vector<TSignedField> signed_;
};

// The page each widget annotation sits on, the first where it sits on two.
std::unordered_map<const TPDFDictionary*, int> WidgetPages(TPDFDocument& document) {
  std::unordered_map<const TPDFDictionary*, int> pages;
  VisitPageAnnotations(document, kWidgetKeys, [&pages](const TPDFPageAnnotation& annotation) {
    pages.emplace(annotation.Annotation, annotation.PageNumber);
  });
  return pages;
}

// The page of the field's widget: the field itself, else its first kid on a page.
int FieldPage(TPDFDocument& document, TPDFDictionary* field,
              const std::unordered_map<const TPDFDictionary*, int>& pages) {
  if (auto found = pages.find(field); found != pages.end()) return found->second;
  auto* kids = PDFCast<TPDFArray>(document.ReadableObject(field->GetValue("Kids")));
  for (int i = 0; kids != nullptr && i < kids->Count(); ++i) {
    auto found = pages.find(ReadableDictionary(document, kids->GetItem(i)));
    if (found != pages.end()) return found->second;
  }
  return 0;
}

// "Alice Signer, signed D:20240102..., reason ..., location ..., contact ...".
std::string SignatureDetail(TPDFDocument& document, TPDFDictionary* signature) {
  std::string signer = TextEntry(document, signature, "Name");
  if (signer.empty()) {
    auto* contents = PDFCast<TPDFString>(signature->GetValue("Contents", true));
    if (contents != nullptr) signer = SignerCommonName(contents->GetBytes());
  }
  std::string detail = signer.empty() ? "unknown signer" : signer;
  const std::pair<const char*, const char*> parts[] = {
      {"M", "signed"}, {"Reason", "reason"}, {"Location", "location"}, {"ContactInfo", "contact"}};
  for (const auto& [key, label] : parts) {
    if (std::string text = TextEntry(document, signature, key); !text.empty()) {
      detail += std::string(", ") + label + " " + text;
    }
  }
  return detail;
}

void FindSignature(TPDFDocument& document, std::vector<TPDFFinding>& findings) {
  const std::vector<TSignedField> fields = TFieldWalk(document).SignedFields();
  if (fields.empty()) return;
  const std::unordered_map<const TPDFDictionary*, int> pages = WidgetPages(document);
  for (const TSignedField& field : fields) {
    std::string where = "field " + field.Name;
    if (const int page = FieldPage(document, field.Field, pages); page > 0) {
      where += ", page " + std::to_string(page);
    }
    findings.push_back({kKind, where, SignatureDetail(document, field.Signature)});
  }
}

// An unsigned file keeps its /Perms and /SigFlags as they are.
bool RemoveSignature(TPDFDocument& document) {
  if (!document.CanChangeObjects()) return false;
  const std::vector<TSignedField> fields = TFieldWalk(document).SignedFields();
  if (fields.empty()) return true;
  for (const TSignedField& field : fields) {
    while (field.Field->IndexOfKey("V") >= 0) field.Field->RemoveKey("V");
  }
  if (TPDFDictionary* catalog = Catalog(document)) {
    while (catalog->IndexOfKey("Perms") >= 0) catalog->RemoveKey("Perms");
  }
  if (TPDFDictionary* form = AcroForm(document)) {
    while (form->IndexOfKey("SigFlags") >= 0) form->RemoveKey("SigFlags");
  }
  return true;
}

}  // namespace

TPDFMetadataKind SignatureKind() {
  return {kKind, FindSignature, RemoveSignature};
}

}  // namespace ostrinel
