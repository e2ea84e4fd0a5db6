/*
 * Argument lists are fed to ParseCliArguments, and what it leaves behind is compared with the row
 * that supplied them. Rows it must accept are judged by the CliOptions it fills in: command,
 * output formats, output name and files first, then the batch options, then the passwords. Rows it
 * must refuse are judged by the error text alone. The rows start with the command, without a
 * program name, and the tests create none of the files they mention. Each row gets its own options
 * and error string, so no row depends on an earlier one.
 */
#include "CliOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrinel {
namespace {

using Args = std::vector<std::string>;

TEST(CliOptionsTest, ReadsCommandsOptionsAndFiles) {
  // Rows are filled by position. The two bools stand side by side, json before xml, so swapping
  // them in a row still compiles and merely changes what is expected.
  const struct {
    Args args;
    CliOptions::Command command;
    bool json, xml;
    std::string output;
    // The names in the order typed, with options between them taken out: show a.pdf --xml --json -
    // leaves a.pdf and "-".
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
    // A fresh object for each row, so the false and empty values expected where an option is
    // absent test the defaults and not leftovers.
    CliOptions options;
    std::string error;
    // A refused row ends the whole test here, since comparing the fields of a failed parse would
    // say nothing; the rows after it do not run.
    ASSERT_TRUE(ParseCliArguments(cases[i].args, &options, &error))
        << "case " << i << ": " << error;
    EXPECT_EQ(options.command, cases[i].command) << "case " << i;
    EXPECT_EQ(options.json, cases[i].json) << "case " << i;
    EXPECT_EQ(options.xml, cases[i].xml) << "case " << i;
    EXPECT_EQ(options.output, cases[i].output) << "case " << i;
    // The help row expects an empty list although a.pdf comes before --help, so names already read
    // must not show up once help wins.
    EXPECT_EQ(options.files, cases[i].files) << "case " << i;
  }
}

TEST(CliOptionsTest, ReadsBatchOptions) {
  const struct {
    Args args;
    // Also filled by position, in the order recursive, jobs, output_dir, files_from,
    // null_separated, jsonl, progress. Reordering neighbours of the same type in BatchOptions
    // would silently change what these rows mean.
    BatchOptions expected;
    Args files;
  } cases[] = {
      {{"show", "-r", "-j", "3", "--jsonl", "d"},
       {true, 3, "", "", false, true, BatchOptions::kProgressAuto},
       {"d"}},
      {{"remove", "--recursive", "-j7", "--output-dir", "out", "--no-progress", "d"},
       {true, 7, "out", "", false, false, BatchOptions::kProgressOff},
       {"d"}},
      // no FILE needed when names come from --files-from
      {{"remove", "--jobs=2", "--output-dir=o", "--files-from", "-", "-0", "--progress"},
       {false, 2, "o", "-", true, false, BatchOptions::kProgressOn},
       {}},
      {{"show", "--files-from=list", "--null", "--jobs", "256"},
       {false, 256, "", "list", true, false, BatchOptions::kProgressAuto},
       {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CliOptions options;
    std::string error;
    ASSERT_TRUE(ParseCliArguments(cases[i].args, &options, &error))
        << "case " << i << ": " << error;
    const BatchOptions& got = options.batch;
    const BatchOptions& want = cases[i].expected;
    // Members are compared one at a time so that a failure names the one that differs. A member
    // added to BatchOptions goes unchecked until it gets a line here.
    EXPECT_EQ(got.recursive, want.recursive) << "case " << i;
    // The rows cover -j 3, -j7, --jobs=2 and --jobs 256. The last is the highest count accepted;
    // RefusesUsageErrors holds 257 on the other side of the limit.
    EXPECT_EQ(got.jobs, want.jobs) << "case " << i;
    EXPECT_EQ(got.output_dir, want.output_dir) << "case " << i;
    EXPECT_EQ(got.files_from, want.files_from) << "case " << i;
    EXPECT_EQ(got.null_separated, want.null_separated) << "case " << i;
    EXPECT_EQ(got.jsonl, want.jsonl) << "case " << i;
    // kProgressAuto is expected when neither --progress nor --no-progress is typed.
    EXPECT_EQ(got.progress, want.progress) << "case " << i;
    EXPECT_EQ(options.files, cases[i].files) << "case " << i;
  }
}

// The password options of show and remove; the empty password is a password.
TEST(CliOptionsTest, ReadsPasswordOptions) {
  const struct {
    Args args;
    // Tells an empty password from none: --password= expects true with empty text, while a row
    // without the option expects false with the same empty text.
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
    // The name as typed, "-" included. Naming a file leaves password empty and password_given
    // false.
    EXPECT_EQ(options.password_file, cases[i].file) << "case " << i;
    EXPECT_EQ(options.files, cases[i].files) << "case " << i;
  }
}

TEST(CliOptionsTest, RefusesUsageErrors) {
  const struct {
    // Some rows fail only through a combination: --files-from - and --password-file - are each
    // accepted alone in the tests above, but not together.
    Args args;
    // The whole message, quoting the option or value as typed. Job counts miss the range in three
    // ways: 0 is below it, 257 above it, and 2x has a character after the number.
    const char* error;
  } cases[] = {
      {{}, "no command given"},
      {{"list", "a.pdf"}, "unknown command list"},
      {{"--version", "x"}, "--version takes no arguments"},
      {{"show"}, "no FILE given"},
      {{"show", "--json"}, "no FILE given"},
      {{"show", "-o", "x", "a.pdf"}, "unknown option -o for show"},
      {{"remove", "--json", "a.pdf"}, "unknown option --json for remove"},
      {{"show", "--attachments", "a.pdf"}, "unknown option --attachments for show"},
      {{"remove", "a.pdf", "-o"}, "option -o needs a file name"},
      {{"remove", "-o", "x", "-o", "y", "a.pdf"}, "only one output file may be given"},
      {{"remove", "--output=", "a.pdf"}, "the output file name is empty"},
      {{"remove", "-o", "x", "a.pdf", "b.pdf"}, "an output file takes exactly one FILE"},
      {{"show", "-j", "0", "a.pdf"}, "the number of jobs must be 1 to 256, not '0'"},
      {{"show", "-j257", "a.pdf"}, "the number of jobs must be 1 to 256, not '257'"},
      {{"show", "--jobs=2x", "a.pdf"}, "the number of jobs must be 1 to 256, not '2x'"},
      {{"show", "a.pdf", "-j"}, "option -j needs a value"},
      {{"show", "--output-dir", "o", "a.pdf"}, "unknown option --output-dir for show"},
      {{"remove", "--output-dir=", "a.pdf"}, "option --output-dir needs a non-empty value"},
      {{"remove", "--files-from", "a", "--files-from", "b"},
       "option --files-from may be given only once"},
      {{"show", "--json", "--jsonl", "a.pdf"}, "--json and --jsonl exclude each other"},
      {{"remove", "-o", "x", "--output-dir", "d", "a.pdf"},
       "-o and --output-dir exclude each other"},
      {{"show", "-0", "a.pdf"}, "-0 needs --files-from"},
      {{"show", "a.pdf", "--password"}, "option --password needs a value"},
      {{"show", "--password", "a", "--password-file", "f", "a.pdf"},
       "only one of --password and --password-file may be given"},
      {{"remove", "--password-file=", "a.pdf"}, "the password file name is empty"},
      {{"show", "--files-from", "-", "--password-file", "-"},
       "--password-file - and --files-from - cannot both read standard input"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CliOptions options;
    std::string error;
    EXPECT_FALSE(ParseCliArguments(cases[i].args, &options, &error)) << "case " << i;
    // An exact match, so rewording a message in the parser means changing its row too.
    EXPECT_EQ(error, cases[i].error) << "case " << i;
  }
}

}  // namespace
}  // namespace ostrinel
