#pragma once

// qpdf's view of a PDF's objects (qpdf --json=2), the outside judge of what
// the deep clean leaves in a file it wrote: no reader of the engine takes
// part. Link ostrinel_test_json.

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/Json.h"
#include "support/RunTool.h"

namespace ostrinel::testing {

// Every object of a file as qpdf decodes it, opened with password, by its
// key "obj:N G R" (and "trailer"). In qpdf's JSON a PDF dictionary is a JSON
// object, a stream {"stream": {"dict": ...}}, a reference the string "N G R"
// and every other string is marked ("u:", "b:", "/" for names).
class DeepCleanQpdf {
 public:
  explicit DeepCleanQpdf(const std::string& path, const std::string& password = "") {
    run_ = RunTool({"qpdf", "--json=2", "--json-key=qpdf", "--password=" + password, path});
    if (!QpdfRead(run_.exit_code)) return;
    json_ = ParseJson(run_.out);
    const JsonValue* list = json_ ? json_->Find("qpdf") : nullptr;
    if (list == nullptr || list->items.size() != 2) return;
    for (const auto& [key, object] : list->items[1].members) objects_[key] = &object;
  }

  // False when qpdf could not read the file; Said() tells why.
  bool Ok() const { return objects_.count("trailer") != 0; }
  std::string Said() const { return run_.err; }
  const std::map<std::string, const JsonValue*>& Objects() const { return objects_; }

  // The value behind a reference, or value itself; a stream gives its
  // dictionary. nullptr for a reference to no object.
  const JsonValue* Resolve(const JsonValue* value) const {
    if (value != nullptr && IsReference(*value)) {
      auto found = objects_.find("obj:" + value->text);
      value = found == objects_.end() ? nullptr : found->second;
    }
    return value == nullptr ? nullptr : Content(*value);
  }

  // The trailer's /Root dictionary, nullptr when there is none.
  const JsonValue* Catalog() const {
    const JsonValue* trailer = Resolve(objects_.at("trailer"));
    return trailer == nullptr ? nullptr : Resolve(trailer->Find("/Root"));
  }

  // Every dictionary that the trailer reaches, direct ones inside others
  // too, with the key of the object that holds it.
  void VisitDictionaries(
      const std::function<void(const JsonValue&, const std::string&)>& visit) const {
    std::set<std::string> reached;
    Reach(*objects_.at("trailer"), reached);
    for (const std::string& key : reached) Visit(*Content(*objects_.at(key)), key, visit);
  }

  // The keys of the objects that nothing reaches from the trailer. Object
  // streams and cross-reference streams are the file's structure, not
  // objects of the document, and are not listed; nor are nulls, which qpdf
  // lists for references to objects the file does not hold.
  std::vector<std::string> Unreached() const {
    std::set<std::string> reached;
    Reach(*objects_.at("trailer"), reached);
    std::vector<std::string> unreached;
    for (const auto& [key, object] : objects_) {
      const JsonValue* content = Content(*object);
      const JsonValue* type = content->Find("/Type");
      const bool structure = type != nullptr && (type->text == "/ObjStm" || type->text == "/XRef");
      if (key != "trailer" && !structure && content->kind != JsonValue::Kind::kNull &&
          reached.count(key) == 0) {
        unreached.push_back(key);
      }
    }
    return unreached;
  }

  static bool IsReference(const JsonValue& value) {
    return value.kind == JsonValue::Kind::kString && value.text.ends_with(" R") &&
           value.text.find_first_not_of("0123456789 R") == std::string::npos;
  }

 private:
  // An object's value: its "value", or its stream's "dict".
  static const JsonValue* Content(const JsonValue& object) {
    if (const JsonValue* value = object.Find("value")) return value;
    const JsonValue* stream = object.Find("stream");
    const JsonValue* dict = stream != nullptr ? stream->Find("dict") : nullptr;
    return dict != nullptr ? dict : &object;
  }

  static void Visit(const JsonValue& value, const std::string& holder,
                    const std::function<void(const JsonValue&, const std::string&)>& visit) {
    if (value.kind == JsonValue::Kind::kObject) visit(value, holder);
    for (const JsonValue& item : value.items) Visit(item, holder, visit);
    for (const auto& [key, member] : value.members) Visit(member, holder, visit);
  }

  void Reach(const JsonValue& value, std::set<std::string>& reached) const {
    if (IsReference(value)) {
      auto found = objects_.find("obj:" + value.text);
      if (found == objects_.end() || !reached.insert(found->first).second) return;
      Reach(*Content(*found->second), reached);
      return;
    }
    const JsonValue& content = *Content(value);
    for (const JsonValue& item : content.items) Reach(item, reached);
    for (const auto& [key, member] : content.members) Reach(member, reached);
  }

  ToolResult run_;
  std::optional<JsonValue> json_;
  std::map<std::string, const JsonValue*> objects_;
};

// The annotation subtypes whose /T names the author (markup annotations).
inline bool IsMarkupSubtype(std::string_view subtype) {
  static constexpr std::array<std::string_view, 17> kMarkup = {
      "/Text",     "/FreeText",  "/Line",           "/Square",   "/Circle",    "/Polygon",
      "/PolyLine", "/Highlight", "/Underline",      "/Squiggly", "/StrikeOut", "/Stamp",
      "/Caret",    "/Ink",       "/FileAttachment", "/Sound",    "/Redact"};
  return std::find(kMarkup.begin(), kMarkup.end(), subtype) != kMarkup.end();
}

// What a page's annotation still holds of the kinds the deep clean removes.
inline void AnnotationLeftovers(const JsonValue& annotation, const std::string& where,
                                std::vector<std::string>& left) {
  const JsonValue* subtype = annotation.Find("/Subtype");
  if (annotation.Find("/T") != nullptr && annotation.Find("/FT") == nullptr &&
      subtype != nullptr && IsMarkupSubtype(subtype->text)) {
    left.push_back("annotation-author /T in " + where);
  }
  for (const std::string key : {"/M", "/CreationDate"}) {
    if (annotation.Find(key) != nullptr) left.push_back("annotation-date " + key + " in " + where);
  }
}

// What qpdf finds of the kinds the deep clean removes, one line a place
// starting with the kind's name: /Metadata anywhere but on the catalog,
// /PieceInfo anywhere, /Thumb on a page, the author and dates of the pages'
// annotations, and objects that nothing reaches. Empty in a cleaned file.
inline std::vector<std::string> DeepCleanLeftovers(const DeepCleanQpdf& file) {
  std::vector<std::string> left;
  const JsonValue* catalog = file.Catalog();
  file.VisitDictionaries([&](const JsonValue& dict, const std::string& holder) {
    if (dict.Find("/Metadata") != nullptr && &dict != catalog) {
      left.push_back("object-xmp /Metadata in " + holder);
    }
    if (dict.Find("/PieceInfo") != nullptr) left.push_back("piece-info in " + holder);
    const JsonValue* type = dict.Find("/Type");
    if (type == nullptr || type->text != "/Page") return;
    if (dict.Find("/Thumb") != nullptr) left.push_back("thumbnail in " + holder);
    const JsonValue* annots = file.Resolve(dict.Find("/Annots"));
    if (annots == nullptr) return;
    for (const JsonValue& item : annots->items) {
      const JsonValue* annotation = file.Resolve(&item);
      const std::string where = DeepCleanQpdf::IsReference(item) ? item.text : holder;
      if (annotation != nullptr) AnnotationLeftovers(*annotation, where, left);
    }
  });
  for (const std::string& key : file.Unreached()) left.push_back("unreferenced-object " + key);
  return left;
}

}  // namespace ostrinel::testing
