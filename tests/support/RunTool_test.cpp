#include "support/RunTool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/Corpus.h"

namespace ostrinel::testing {
namespace {

// File names in the corpus and in temp folders may hold blanks and quotes;
// they must reach the judge tool unchanged, never through a shell.
TEST(RunToolTest, PassesArgumentsVerbatimAndKeepsStreamsApart) {
  ToolResult result =
      RunTool({"sh", "-c", "printf '%s' \"$0\"; printf err >&2; exit 3", "a b'c\"$(x)"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.out, "a b'c\"$(x)");
  EXPECT_EQ(result.err, "err");
}

TEST(RunToolTest, MissingProgramFailsWithoutThrowing) {
  EXPECT_EQ(RunTool({"ostrinel-no-such-program"}).exit_code, 127);
  EXPECT_FALSE(HaveTool("ostrinel-no-such-program"));
  EXPECT_TRUE(HaveTool("sh"));
}

TEST(CorpusTest, ManifestListsExistingFiles) {
  std::vector<CorpusFile> files = LoadCorpus();
  if (files.empty()) GTEST_SKIP() << "no corpus at " << CorpusDir();
  if (!HaveTool("sha256sum")) GTEST_SKIP() << "sha256sum is not installed";
  for (const CorpusFile& file : files) {
    EXPECT_EQ(access(file.path.c_str(), R_OK), 0) << file.path;
    // The manifest describes these very bytes, not an earlier copy of the file.
    const std::string digest = RunTool({"sha256sum", "--", file.path}).out.substr(0, 64);
    EXPECT_EQ(file.Field("sha256"), digest) << file.path;
  }
}

}  // namespace
}  // namespace ostrinel::testing
