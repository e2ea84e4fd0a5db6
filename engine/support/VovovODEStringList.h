#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ostrinel {

// A list of byte strings, each with an attached pointer-sized value that the
// caller uses for an object pointer or a plain integer. Adding always appends.
// The list owns its strings but never what the values point to.
class TVovovODEStringList {
 public:
  using Value = std::intptr_t;

  TVovovODEStringList() : TVovovODEStringList(false) {}
  TVovovODEStringList(const TVovovODEStringList&) = default;
  TVovovODEStringList& operator=(const TVovovODEStringList&) = default;

  // Appends text with the value 0; gives its index.
  int Add(const std::string& text) { return AddObject(text, 0); }
  // Appends the pair; gives its index.
  int AddObject(const std::string& text, Value value);
  // Drops every item and releases the storage.
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }

  // The string at index; the empty string for an index out of range.
  const std::string& GetString(int index) const;
  // The value at index; 0 for an index out of range.
  Value GetObject(int index) const;
  // Replaces the value at index; an index out of range is ignored.
  void SetObject(int index, Value value);

  // Replaces the contents by the lines of text. CR LF, LF, CR and NUL each end
  // a line; a break at the very end adds no empty line after it, and the
  // empty text gives one empty line.
  void SetText(const std::string& text);

  // Orders the items by their strings: byte order when the list is case
  // sensitive, otherwise byte order with ASCII letters folded to upper case.
  // Items whose strings compare equal keep their relative order.
  void Sort();

  bool CaseSensitive() const { return case_sensitive_; }

 protected:
  explicit TVovovODEStringList(bool case_sensitive) : case_sensitive_(case_sensitive) {}

 private:
  std::vector<std::pair<std::string, Value>> items_;
  bool case_sensitive_;
};

// The same list, sorting with case-sensitive comparison.
class TVovovODECaseSensitiveStringList : public TVovovODEStringList {
 public:
  TVovovODECaseSensitiveStringList() : TVovovODEStringList(true) {}
};

}  // namespace ostrinel
