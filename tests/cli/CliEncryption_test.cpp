// The `ostrinel` program over encrypted files, with qpdf as the judge: files
// that qpdf encrypts from a clean corpus file with every method and password
// kind, and the corpus files encrypted with AES-256. What the program shows
// must be the packet qpdf decrypts; a remove must keep the method, revision
// and passwords, leave the catalog's packet empty and pages and text as they
// were.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Corpus.h"
#include "support/CorpusCliTest.h"
#include "support/Json.h"
#include "support/ReadFile.h"
#include "support/RunTool.h"

namespace ostrinel {
namespace {

// What a remove leaves of a packet: none, or a packet that holds nothing but
// the PDF/A or PDF/UA conformance claims of the source.
bool EmptyOrClaimsOnly(const std::string& packet) {
  if (packet == "<none-metadata/>") return true;
  const bool claims = packet.find("pdfaid:") != std::string::npos ||
                      packet.find("pdfuaid:") != std::string::npos;
  for (const char* property : {"dc:", "pdf:", "xmp:", "xap:", "xmpMM:", "photoshop:"}) {
    if (packet.find(property) != std::string::npos) return false;
  }
  return claims;
}

using testing::RunTool;
using testing::ToolResult;

// A clean corpus file with an XMP packet and text on its page.
constexpr char kSourceName[] = "pdfbox__PDFA3A.pdf";

// The lines of `qpdf --show-encryption` that a remove must keep.
std::string EncryptionFacts(const std::string& path, const std::string& password) {
  const ToolResult shown =
      RunTool({"qpdf", "--password=" + password, "--show-encryption", path});
  std::string facts;
  size_t start = 0;
  while (start < shown.out.size()) {
    size_t end = shown.out.find('\n', start);
    if (end == std::string::npos) end = shown.out.size();
    const std::string line = shown.out.substr(start, end - start);
    if (line.starts_with("R = ") || line.starts_with("P = ") ||
        line.find("encryption method") != std::string::npos) {
      facts += line + "\n";
    }
    start = end + 1;
  }
  return facts;
}

class CliEncryptionTest : public testing::CorpusCliTest {
 protected:
  CliEncryptionTest() : CorpusCliTest({"qpdf", "pdftotext"}) {}

  // The program's `show --json` entry for path, or nothing when it gives none.
  static std::optional<testing::JsonValue> ShowEntry(const std::string& path,
                                                     const std::string& password = "") {
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM, "show", "--json"};
    if (!password.empty()) argv.push_back("--password=" + password);
    argv.push_back(path);
    std::optional<testing::JsonValue> array = testing::ParseJson(RunTool(argv).out);
    if (!array || array->items.size() != 1) return std::nullopt;
    return array->items.front();
  }

  static std::string Packet(const std::optional<testing::JsonValue>& entry) {
    const testing::JsonValue* packet = entry ? entry->Find("packet") : nullptr;
    return packet != nullptr ? packet->text : std::string("(none)");
  }

  // The packet the program shows of qpdf's decrypted copy of path.
  std::string PacketQpdfDecrypts(const std::string& path, const std::string& password) const {
    const std::string plain = (dir_ / "plain.pdf").string();
    const int status =
        RunTool({"qpdf", "--password=" + password, "--decrypt", path, plain}).exit_code;
    EXPECT_TRUE(testing::QpdfRead(status)) << "qpdf cannot decrypt " << path;
    return Packet(ShowEntry(plain));
  }

  std::string Text(const std::string& path, const std::string& password) const {
    return RunTool({"pdftotext", "-upw", password, path, "-"}).out;
  }

  // Removes the packet of source into a new file with password; checks what qpdf
  // says of the result against the source.
  void CheckRemove(const std::string& source, const std::string& password,
                   const std::string& label) const {
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    const ToolResult removed =
        RunTool({OSTRINEL_CLI_PROGRAM, "remove", "--password", password, "-o", out, source});
    ASSERT_EQ(removed.exit_code, 0) << label << ": " << removed.err;
    EXPECT_EQ(EncryptionFacts(out, password), EncryptionFacts(source, password)) << label;
    const ToolResult check = RunTool({"qpdf", "--password=" + password, "--check", out});
    EXPECT_EQ(check.exit_code, testing::kQpdfOk) << label << ": " << check.out << check.err;
    EXPECT_PRED1(EmptyOrClaimsOnly, PacketQpdfDecrypts(out, password)) << label;
    EXPECT_EQ(testing::PageCount(out), testing::PageCount(source)) << label;
    EXPECT_EQ(Text(out, password), Text(source, password)) << label;
  }

};

// Every method qpdf writes, with an empty and with a real user password.
TEST_F(CliEncryptionTest, FilesQpdfEncryptsShowAndCleanWithTheirPasswords) {
  struct Case {
    const char* label;
    std::vector<std::string> qpdfOptions;  // before the input file
    const char* user;
    const char* owner;  // empty: no owner password to try
  };
  const Case cases[] = {
      {"AES-256 R6, empty user password", {"--encrypt", "", "owner", "256", "--"}, "", "owner"},
      {"AES-256 R5, empty user password",
       {"--allow-weak-crypto", "--encrypt", "", "owner", "256", "--force-R5", "--"}, "", "owner"},
      {"AES-256 R6", {"--encrypt", "secret", "owner", "256", "--"}, "secret", "owner"},
      {"AES-128",
       {"--allow-weak-crypto", "--encrypt", "secret", "owner", "128", "--use-aes=y", "--"},
       "secret", "owner"},
      {"RC4-128",
       {"--allow-weak-crypto", "--encrypt", "secret", "owner", "128", "--use-aes=n", "--"},
       "secret", "owner"},
      {"AES-256 R6, metadata not encrypted",
       {"--encrypt", "secret", "owner", "256", "--cleartext-metadata", "--"}, "secret", "owner"},
      {"AES-256 R6, non-ASCII password",
       {"--encrypt", "p\xC3\xA4ssw\xC3\xB6rd", "owner", "256", "--"}, "p\xC3\xA4ssw\xC3\xB6rd",
       ""},
  };
  const std::string clean = CorpusPath(kSourceName);
  if (clean.empty()) GTEST_SKIP() << kSourceName << " is not in the corpus";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string label = "row " + std::to_string(i) + " (" + c.label + ")";
    const std::string encrypted = (dir_ / ("encrypted-" + std::to_string(i) + ".pdf")).string();
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), c.qpdfOptions.begin(), c.qpdfOptions.end());
    argv.insert(argv.end(), {clean, encrypted});
    ASSERT_EQ(RunTool(argv).exit_code, testing::kQpdfOk) << label;

    const std::string expected = PacketQpdfDecrypts(encrypted, c.user);
    EXPECT_NE(expected, "<none-metadata/>") << label;
    EXPECT_EQ(Packet(ShowEntry(encrypted, c.user)), expected) << label;
    if (*c.owner != '\0') {
      EXPECT_EQ(Packet(ShowEntry(encrypted, c.owner)), expected) << label;
    }
    CheckRemove(encrypted, c.user, label);
  }
}

// A wrong password fails the file with a message about the password, and the
// file stays as it was.
TEST_F(CliEncryptionTest, WrongPasswordFailsAndLeavesTheFile) {
  const std::string clean = CorpusPath(kSourceName);
  if (clean.empty()) GTEST_SKIP() << kSourceName << " is not in the corpus";
  const std::string encrypted = (dir_ / "encrypted.pdf").string();
  ASSERT_EQ(RunTool({"qpdf", "--encrypt", "secret", "owner", "256", "--", clean, encrypted})
                .exit_code,
            testing::kQpdfOk);
  const std::string before = testing::ReadFile(encrypted);
  const std::string out = (dir_ / "out.pdf").string();
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"show", "--password", "wrong", encrypted},
        std::vector<std::string>{"remove", "--password", "wrong", encrypted},
        std::vector<std::string>{"remove", "--password=wrong", "-o", out, encrypted}}) {
    std::vector<std::string> argv = {OSTRINEL_CLI_PROGRAM};
    argv.insert(argv.end(), command.begin(), command.end());
    const ToolResult run = RunTool(argv);
    EXPECT_EQ(run.exit_code, 1) << command[0];
    EXPECT_NE(run.err.find("password"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("wrong\n"), std::string::npos) << "the password is printed";
  }
  EXPECT_TRUE(testing::ReadFile(encrypted) == before);
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The corpus files encrypted with AES-256 whose user password is empty show
// the packet qpdf decrypts and clean as qpdf reads them.
TEST_F(CliEncryptionTest, CorpusAES256FilesShowAndClean) {
  int seen = 0;
  for (const testing::CorpusFile& file : corpus_) {
    if (!file.HasTag("enc_aes256_r5") && !file.HasTag("enc_aes256_r6")) continue;
    if (file.Field("user_password") != "empty") continue;
    ++seen;
    // qpdf finds no page tree in a damaged one; neither does the program.
    if (file.Field("pages") == "0") continue;
    std::optional<testing::JsonValue> entry = ShowEntry(file.path);
    ASSERT_TRUE(entry) << file.path;
    const testing::JsonValue* opened = entry->Find("opened");
    ASSERT_TRUE(opened != nullptr && opened->text == "true") << file.path;
    EXPECT_EQ(Packet(entry), PacketQpdfDecrypts(file.path, "")) << file.path;
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    const ToolResult removed = RunTool({OSTRINEL_CLI_PROGRAM, "remove", "-o", out, file.path});
    ASSERT_EQ(removed.exit_code, 0) << file.path << ": " << removed.err;
    EXPECT_EQ(EncryptionFacts(out, ""), EncryptionFacts(file.path, "")) << file.path;
    EXPECT_TRUE(testing::QpdfRead(RunTool({"qpdf", "--check", out}).exit_code)) << file.path;
    EXPECT_PRED1(EmptyOrClaimsOnly, PacketQpdfDecrypts(out, "")) << file.path;
    EXPECT_EQ(testing::PageCount(out), testing::PageCount(file.path)) << file.path;
  }
  EXPECT_EQ(seen, 12);
}

}  // namespace
}  // namespace ostrinel
