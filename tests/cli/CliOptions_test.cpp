#include "CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel {
namespace {

using Args = std::vector<std::string>;

TEST(CliOptionsTest, ReadsCommandsOptionsAndFiles) {
  const struct {
    Args args;
    CliOptions::Command command;
    bool json, xml;
    std::string output;
    Args files;
  } cases[] = {
      {{"--version"}, CliOptions::kVersion, false, false, "", {}},
      {{"-h"}, CliOptions::kHelp, false, false, "", {}},
      // help wins wherever it is asked for
      {{"remove", "a.pdf", "--help"}, CliOptions::kHelp, false, false, "", {}},
      {{"show", "a.pdf", "b.pdf"}, CliOptions::kShow, false, false, "", {"a.pdf", "b.pdf"}},
      // options after files; "-" is a file
      {{"show", "a.pdf", "--xml", "--json", "-"},
       CliOptions::kShow,
       true,
       true,
       "",
       {"a.pdf", "-"}},
      // after "--" everything is a file
      {{"show", "--", "--json", "-h"}, CliOptions::kShow, false, false, "", {"--json", "-h"}},
      {{"remove", "a.pdf"}, CliOptions::kRemove, false, false, "", {"a.pdf"}},
      // the three spellings of the output option
      {{"remove", "-o", "out.pdf", "a.pdf"},
       CliOptions::kRemove,
       false,
       false,
       "out.pdf",
       {"a.pdf"}},
      {{"remove", "a.pdf", "-oout.pdf"}, CliOptions::kRemove, false, false, "out.pdf", {"a.pdf"}},
      {{"remove", "--output=o.pdf", "a.pdf"},
       CliOptions::kRemove,
       false,
       false,
       "o.pdf",
       {"a.pdf"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CliOptions options;
    std::string error;
    ASSERT_TRUE(ParseCliArguments(cases[i].args, &options, &error))
        << "case " << i << ": " << error;
    EXPECT_EQ(options.command, cases[i].command) << "case " << i;
    EXPECT_EQ(options.json, cases[i].json) << "case " << i;
    EXPECT_EQ(options.xml, cases[i].xml) << "case " << i;
    EXPECT_EQ(options.output, cases[i].output) << "case " << i;
    EXPECT_EQ(options.files, cases[i].files) << "case " << i;
  }
}

// The password options of show and remove; the empty password is a password.
TEST(CliOptionsTest, ReadsPasswordOptions) {
  const struct {
    Args args;
    bool given;
    std::string password, file;
    Args files;
  } cases[] = {
      {{"show", "--password", "secret", "a.pdf"}, true, "secret", "", {"a.pdf"}},
      {{"remove", "a.pdf", "--password=p w"}, true, "p w", "", {"a.pdf"}},
      {{"show", "--password=", "a.pdf"}, true, "", "", {"a.pdf"}},
      {{"remove", "--password-file", "-", "a.pdf"}, false, "", "-", {"a.pdf"}},
      {{"show", "--password-file=pw.txt", "a.pdf"}, false, "", "pw.txt", {"a.pdf"}},
      // after "--" it is a file
      {{"show", "--", "--password"}, false, "", "", {"--password"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CliOptions options;
    std::string error;
    ASSERT_TRUE(ParseCliArguments(cases[i].args, &options, &error)) << "case " << i << error;
    EXPECT_EQ(options.password_given, cases[i].given) << "case " << i;
    EXPECT_EQ(options.password, cases[i].password) << "case " << i;
    EXPECT_EQ(options.password_file, cases[i].file) << "case " << i;
    EXPECT_EQ(options.files, cases[i].files) << "case " << i;
  }
}

TEST(CliOptionsTest, RefusesUsageErrors) {
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{}, "no command given"},
      {{"list", "a.pdf"}, "unknown command list"},
      {{"--version", "x"}, "--version takes no arguments"},
      {{"show"}, "no FILE given"},
      {{"show", "--json"}, "no FILE given"},
      {{"show", "-o", "x", "a.pdf"}, "unknown option -o for show"},
      {{"remove", "--json", "a.pdf"}, "unknown option --json for remove"},
      {{"remove", "a.pdf", "-o"}, "option -o needs a file name"},
      {{"remove", "-o", "x", "-o", "y", "a.pdf"}, "only one output file may be given"},
      {{"remove", "--output=", "a.pdf"}, "the output file name is empty"},
      {{"remove", "-o", "x", "a.pdf", "b.pdf"}, "an output file takes exactly one FILE"},
      {{"show", "a.pdf", "--password"}, "option --password needs a value"},
      {{"show", "--password", "a", "--password-file", "f", "a.pdf"},
       "only one of --password and --password-file may be given"},
      {{"remove", "--password-file=", "a.pdf"}, "the password file name is empty"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CliOptions options;
    std::string error;
    EXPECT_FALSE(ParseCliArguments(cases[i].args, &options, &error)) << "case " << i;
    EXPECT_EQ(error, cases[i].error) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
