#include "JsonFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrinel {
namespace {

// "file" reads as the name, with U+FFFD for each byte that is not UTF-8; only such a
// name gets "file_bytes", its exact bytes in base64.
TEST(JsonFileNameTest, ReadableNameAndExactBytes) {
  const struct {
    std::string name;
    std::string members;
  } cases[] = {
      {"a.pdf", "\"file\": \"a.pdf\""},
      {"caf\xC3\xA9.pdf", "\"file\": \"caf\xC3\xA9.pdf\""},      // UTF-8: no bytes member
      {"a\xEF\xBF\xBD.pdf", "\"file\": \"a\xEF\xBF\xBD.pdf\""},  // a real U+FFFD is valid
      {"caf\xE9.pdf", "\"file\": \"caf\xEF\xBF\xBD.pdf\", \"file_bytes\": \"Y2Fm6S5wZGY=\""},
      {"a\xFF.pdf", "\"file\": \"a\xEF\xBF\xBD.pdf\", \"file_bytes\": \"Yf8ucGRm\""},
      {"\xE2\x82x", "\"file\": \"\xEF\xBF\xBD\xEF\xBF\xBDx\", \"file_bytes\": \"4oJ4\""},  // cut
      {"\xFE\xFF\n", "\"file\": \"\xEF\xBF\xBD\xEF\xBF\xBD\\n\", \"file_bytes\": \"/v8K\""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(JsonFileMembers(cases[i].name, ", "), cases[i].members) << "row " << i;
  }
}

}  // namespace
}  // namespace ostrinel
