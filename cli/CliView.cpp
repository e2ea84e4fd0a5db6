#include "CliView.h"

#include <fstream>
#include <iterator>

namespace ostrinel {

void CliView::BeginFile(const std::string& name) {
  file_ = name;
  messages_.clear();
  packet_.clear();
}

void CliView::ShowMessage(const std::string& text) {
  messages_.push_back(text);
  if (!quiet_) err_ << file_ << ": " << text << '\n';
}

void CliView::ShowFullView(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  packet_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ostrinel
