#include "BatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/support/TempDir.h"
#include "helpers/FakeEngine.h"

namespace ostrinel {
namespace {

class BatchRunnerTest : public ::testing::Test {
 protected:
  // Runs the batch; each task records which file it was given and writes a message
  // and an output line naming it.
  bool Run(int jobs, std::vector<std::size_t>* taken) {
    BatchSettings settings;
    settings.jobs = jobs;
    settings.full_view_base = (dir_ / "cache").string();
    settings.make_engine = [] { return std::make_unique<testing::FakeEngine>(); };
    std::mutex mutex;
    const FileTask task = [&](std::size_t index, const BatchFile& file, BatchWorker& worker) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        taken->push_back(index);
      }
      worker.view.BeginFile(file.name);
      worker.view.ShowMessage("one");
      worker.view.ShowMessage("two");
      return FileReport{index % 2 == 0, file.name + " done\n"};
    };
    const OutputPrinter print = [](std::ostream& out, const FileReport& report) {
      out << report.out;
    };
    return RunBatch(files_, task, print, settings, out_, err_);
  }

  TempDir dir_;
  std::vector<BatchFile> files_;
  std::ostringstream out_, err_;
};

TEST_F(BatchRunnerTest, OneWorkerTakesFilesInOrderMoreTakeTheLargestFirst) {
  files_ = {{"a", "", 10}, {"b", "", 30}, {"c", "", 20}, {"d", "", 30}};
  std::vector<std::size_t> taken;
  EXPECT_FALSE(Run(1, &taken));
  EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(out_.str(), "a done\nb done\nc done\nd done\n");
  EXPECT_EQ(err_.str().substr(0, 14), "a: one\na: two\n");

  taken.clear();
  Run(4, &taken);
  ASSERT_EQ(taken.size(), 4u);
  // The two largest are taken before the others. Workers that take them at
  // the same moment may note them in either order.
  std::vector<std::size_t> first(taken.begin(), taken.begin() + 2);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::size_t>{1, 3}));
}

// With many workers every file is done once and its lines come together.
TEST_F(BatchRunnerTest, ManyWorkersDoEachFileOnceInWholeBlocks) {
  for (int i = 0; i < 200; ++i) files_.push_back({"f" + std::to_string(i), "", 0});
  std::vector<std::size_t> taken;
  EXPECT_FALSE(Run(8, &taken));
  std::sort(taken.begin(), taken.end());
  for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], i);
  ASSERT_EQ(taken.size(), 200u);
  std::istringstream messages(err_.str());
  for (std::string first, second;
       std::getline(messages, first) && std::getline(messages, second);) {
    const std::string name = first.substr(0, first.find(':'));
    EXPECT_EQ(first, name + ": one");
    EXPECT_EQ(second, name + ": two");
  }
  // true only when every task answered ok
  files_ = {{"only", "", 0}};
  EXPECT_TRUE(Run(3, &taken));
}

}  // namespace
}  // namespace ostrinel
