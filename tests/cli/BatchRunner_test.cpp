#include "BatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "helpers/FakeEngine.h"
#include "support/TempDir.h"
#include "support/VovovODEStopRequest.h"

namespace ostrinel {
namespace {

using testing::TempDir;

class BatchRunnerTest : public ::testing::Test {
 protected:
  // Runs the batch; each task records which file it was given, in taken and in the
  // list of its worker's thread, and writes a message and an output line naming it.
  bool Run(int jobs, std::vector<std::size_t>* taken) {
    BatchSettings settings;
    settings.jobs = jobs;
    settings.progress = progress_;
    settings.make_engine = [] { return std::make_unique<testing::FakeEngine>(); };
    std::mutex mutex;
    const FileTask task = [&](std::size_t index, const BatchFile& file, BatchWorker& worker) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        taken->push_back(index);
        by_worker_[std::this_thread::get_id()].push_back(index);
      }
      worker.view.BeginFile(file.name);
      worker.view.ShowMessage("one");
      worker.view.ShowMessage("two");
      if (index == stop_at_) RequestStop(SIGINT);
      return FileReport{index % 2 == 0, file.name + " done\n"};
    };
    const OutputPrinter print = [](std::ostream& out, const FileReport& report) {
      out << report.out;
    };
    return RunBatch(files_, task, print, settings, out_, err_);
  }

  TempDir dir_;
  std::vector<BatchFile> files_;
  bool progress_ = false;
  std::size_t stop_at_ = SIZE_MAX;  // the task of this file asks the program to stop
  std::map<std::thread::id, std::vector<std::size_t>> by_worker_;  // in the order taken
  std::ostringstream out_, err_;
};

TEST_F(BatchRunnerTest, OneWorkerTakesFilesInTheOrderGiven) {
  files_ = {{"a", "", 10}, {"b", "", 30}, {"c", "", 20}, {"d", "", 30}};
  std::vector<std::size_t> taken;
  EXPECT_FALSE(Run(1, &taken));
  EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(out_.str(), "a done\nb done\nc done\nd done\n");
  EXPECT_EQ(err_.str().substr(0, 14), "a: one\na: two\n");
}

// More workers take from one order, the largest file first and equal sizes as given,
// each taking the next file of it when it is free. Which worker gets which file is up
// to the threads, and so is the order in which two workers note theirs; but each
// worker's own files come in that order. Sizes rise through the list as given, and
// with more files than workers one worker takes at least two: any other order shows.
TEST_F(BatchRunnerTest, MoreWorkersEachTakeTheLargestFileLeft) {
  files_ = {{"a", "", 10}, {"b", "", 20}, {"c", "", 20}, {"d", "", 30},
            {"e", "", 40}, {"f", "", 50}, {"g", "", 60}};
  const std::vector<std::size_t> order = {6, 5, 4, 3, 1, 2, 0};
  for (const int jobs : {2, 3}) {
    std::vector<std::size_t> taken;
    by_worker_.clear();
    Run(jobs, &taken);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6})) << jobs << " jobs";
    EXPECT_LE(by_worker_.size(), static_cast<std::size_t>(jobs));
    for (const auto& [worker, files] : by_worker_) {
      std::vector<std::size_t> in_order = files;
      std::sort(in_order.begin(), in_order.end(), [&](std::size_t a, std::size_t b) {
        return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
      });
      EXPECT_EQ(files, in_order) << jobs << " jobs";
    }
  }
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

// A stop asked for (Ctrl-C) while files are under way: those under way end and are
// reported, no file is taken after, the progress bar is cleared, and the batch is not
// all ok, though every file it did was.
TEST_F(BatchRunnerTest, StopRequestEndsTheBatchAfterTheFilesUnderWay) {
  for (int i = 0; i < 50; ++i) files_.push_back({"f" + std::to_string(i), "", 10});
  progress_ = true;
  stop_at_ = 4;
  for (const int jobs : {1, 3}) {
    std::vector<std::size_t> taken;
    out_.str("");
    err_.str("");
    const bool all_ok = Run(jobs, &taken);
    ClearStopRequest();
    EXPECT_FALSE(all_ok) << jobs << " jobs";
    // One worker stops right after file 4; others end the file each had in hand.
    EXPECT_GE(taken.size(), 5u) << jobs << " jobs";
    EXPECT_LE(taken.size(), 4u + static_cast<std::size_t>(jobs)) << jobs << " jobs";
    for (const std::size_t index : taken) {
      EXPECT_NE(out_.str().find(files_[index].name + " done\n"), std::string::npos)
          << jobs << " jobs, file " << index;
    }
    // The bar is drawn after "\r\x1b[K" and not ended by a line feed: none is left.
    const std::string err = err_.str();
    const std::size_t cleared = err.rfind("\r\x1b[K");
    ASSERT_NE(cleared, std::string::npos) << jobs << " jobs: no bar was drawn";
    const std::string after = err.substr(cleared + 4);
    EXPECT_TRUE(after.empty() || after.back() == '\n') << jobs << " jobs: " << after;
  }
  // Files that all answer ok, stopped before the last: still not all ok.
  files_ = {{"a", "", 0}, {"b", "", 0}, {"c", "", 0}};
  stop_at_ = 0;
  std::vector<std::size_t> taken;
  EXPECT_FALSE(Run(1, &taken));
  ClearStopRequest();
  EXPECT_EQ(taken, (std::vector<std::size_t>{0}));
}

}  // namespace
}  // namespace ostrinel
