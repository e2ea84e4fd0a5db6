// The `ostrinel` program over encrypted files, with qpdf as the judge: files
// that qpdf encrypts from a clean corpus file with every method and password
// kind, and the corpus files encrypted with AES-256. What the program shows
// must be the packet qpdf decrypts; a remove must keep the encryption and
// passwords, leave the catalog's packet empty as qpdf reads it, and pages and
// text, with the user and with the owner password, as they were.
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
#include "support/WrittenFileJudge.h"

namespace ostrinel {
namespace {

using testing::RunTool;
using testing::ToolResult;

// The program shows a packet with its line breaks taken out for display;
// packets are compared without any blanks, line breaks or tabs.
std::string Blankless(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
  }
  return kept;
}

// A clean corpus file with an XMP packet and text on its page.
constexpr char kSourceName[] = "pdfbox__PDFA3A.pdf";

class CliEncryptionTest : public testing::CorpusCliTest {
 protected:
  CliEncryptionTest() : CorpusCliTest({"qpdf", "pdftotext", "pdfinfo"}) {}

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

  // The packet the program shows, without blanks (see Blankless); nothing
  // when it shows none.
  static std::optional<std::string> Packet(const std::optional<testing::JsonValue>& entry) {
    const testing::JsonValue* packet = entry ? entry->Find("packet") : nullptr;
    if (packet == nullptr) return "(no packet shown)";
    if (packet->text == "<none-metadata/>") return std::nullopt;
    return Blankless(packet->text);
  }

  // The catalog's packet as qpdf decrypts it, without blanks.
  static std::optional<std::string> QpdfPacket(const std::string& path,
                                               const std::string& password) {
    std::optional<std::string> packet = testing::CatalogPacket(path, password);
    return packet ? std::optional<std::string>(Blankless(*packet)) : std::nullopt;
  }

  // Removes the packet of source into a new file with the passwords; judges the
  // result against the source with qpdf and poppler.
  void CheckRemove(const std::string& source, const testing::Passwords& passwords,
                   const std::string& label) const {
    const std::string out = (dir_ / "out.pdf").string();
    std::filesystem::remove(out);
    const ToolResult removed = RunTool(
        {OSTRINEL_CLI_PROGRAM, "remove", "--password", passwords.user, "-o", out, source});
    ASSERT_EQ(removed.exit_code, 0) << label << ": " << removed.err;
    EXPECT_EQ(testing::JudgeWrittenFile(source, out, {.passwords = passwords}), "") << label;
    EXPECT_PRED1(testing::EmptyOrClaimsOnly, testing::CatalogPacket(out, passwords.user))
        << label;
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

    const std::optional<std::string> expected = QpdfPacket(encrypted, c.user);
    ASSERT_TRUE(expected && !expected->empty()) << label;
    EXPECT_EQ(Packet(ShowEntry(encrypted, c.user)), expected) << label;
    if (*c.owner != '\0') {
      EXPECT_EQ(Packet(ShowEntry(encrypted, c.owner)), expected) << label;
    }
    CheckRemove(encrypted, {c.user, c.owner}, label);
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
    EXPECT_EQ(Packet(entry), QpdfPacket(file.path, "")) << file.path;
    CheckRemove(file.path, {}, file.path);
  }
  EXPECT_EQ(seen, 12);
}

}  // namespace
}  // namespace ostrinel
