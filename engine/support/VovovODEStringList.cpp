#include "VovovODEStringList.h"

#include <algorithm>

namespace ostrinel {
namespace {

unsigned char FoldCase(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
  });
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

}  // namespace

int TVovovODEStringList::AddObject(const std::string& text, Value value) {
  items_.emplace_back(text, value);
  return Count() - 1;
}

void TVovovODEStringList::Clear() {
  // Swapping with an empty vector releases the storage as well.
  std::vector<std::pair<std::string, Value>>().swap(items_);
}

const std::string& TVovovODEStringList::GetString(int index) const {
  static const std::string kEmpty;
  if (index < 0 || index >= Count()) return kEmpty;
  return items_[static_cast<size_t>(index)].first;
}

TVovovODEStringList::Value TVovovODEStringList::GetObject(int index) const {
  if (index < 0 || index >= Count()) return 0;
  return items_[static_cast<size_t>(index)].second;
}

void TVovovODEStringList::SetObject(int index, Value value) {
  if (index < 0 || index >= Count()) return;
  items_[static_cast<size_t>(index)].second = value;
}

void TVovovODEStringList::SetText(const std::string& text) {
  Clear();
  if (text.empty()) {
    Add(std::string());
    return;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    Add(text.substr(pos, end - pos));
    pos = end;
    if (pos >= text.size()) break;
    // A NUL is a break of its own; consuming it keeps the loop advancing.
    if (text[pos] == '\0') {
      ++pos;
      continue;
    }
    if (text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

void TVovovODEStringList::Sort() {
  if (items_.size() < 2) return;
  // A stable sort keeps runs of equal keys in insertion order, so results do
  // not depend on the sort's pivot choices.
  if (case_sensitive_) {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  } else {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
      return LessIgnoringCase(a.first, b.first);
    });
  }
}

}  // namespace ostrinel
