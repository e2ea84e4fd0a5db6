#include "XmpPacketBody.h"

#include "TrimControls.h"

namespace ostrinel {
namespace {

// Skips one leading construct that opens with `open` and ends with `close`; false when
// text does not start with `open` or the construct does not end.
bool SkipConstruct(std::string_view& text, std::string_view open, std::string_view close) {
  if (text.substr(0, open.size()) != open) return false;
  const std::size_t end = text.find(close, open.size());
  if (end == std::string_view::npos) return false;
  text.remove_prefix(end + close.size());
  return true;
}

}  // namespace

std::string_view PacketBody(std::string_view text) {
  std::string_view body = TrimControls(text);
  while (SkipConstruct(body, "<?", "?>") || SkipConstruct(body, "<!--", "-->")) {
    body = TrimControls(body);
  }
  return body.substr(0, body.find("<?"));
}

}  // namespace ostrinel
