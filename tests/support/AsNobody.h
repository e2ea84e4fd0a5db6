#pragma once

// Cases that need a permission to be refused, run as an ordinary user even
// when the tests run as root (as in CI), whom no permission refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunTool.h"
#include "support/TempDir.h"

namespace ostrinel::testing {

// Runs the current test again in a new process of this test program, as the
// user nobody with the group nogroup and no others (util-linux's setpriv),
// and gives that run's result. The test there makes its own files, as
// nobody, and runs as it would for an ordinary user. Needs root and setpriv
// (HaveTool("setpriv")). The build folder may lie where nobody cannot reach
// (a checkout under /root), so the run is of a copy of the program in a
// folder anyone may read.
inline ToolResult RerunAsNobody() {
  namespace fs = std::filesystem;
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const TempDir copyDir;
  const fs::path program = copyDir / "test-program";
  fs::copy_file("/proc/self/exe", program);
  fs::permissions(copyDir.path(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  return RunTool({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                  program.string(),
                  "--gtest_filter=" + std::string(test.test_suite_name()) + "." + test.name()});
}

// Expects that run (of RerunAsNobody) ran the test to its end and passed: not
// skipped, not failed, not stopped.
inline void ExpectPassedAsNobody(const ToolResult& run) {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string passed =
      "[       OK ] " + std::string(test.test_suite_name()) + "." + test.name();
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(passed), std::string::npos) << run.out << run.err;
}

}  // namespace ostrinel::testing
