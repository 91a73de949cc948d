// The plan document on files in memory: which plan is current, which one
// "result.txt" holds, and what the views are told.
#include "ui/plan_document.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "output/plan.h"
#include "support/memory_file_system.h"

namespace brigades::ui {
namespace {

// Four entries per plan with values 0 to 2 below, so each assign maps four tasks onto three
// brigades by 0-based index.
const Instance kData{{250, 300, 350}, {100, 120, 200, 90}};

class PlanDocumentTest : public ::testing::Test {
 protected:
  // Every test starts from two entries: index 0 is the solved plan, made current and marked saved
  // by AddSolved(…, true); the improved plan from Add is only listed, and its index is kept in
  // improved_.
  void SetUp() override {
    document_.Reset(kData);
    document_.AddSolved(PlanOf(kData, {1, 0, 2, 0}), true);
    improved_ = document_.Add(PlanOf(kData, {1, 2, 2, 0}));
  }
  // files_ must stay declared before document_, which is built with a reference to it; members are
  // initialized in declaration order.
  MemoryFileSystem files_;
  PlanDocument document_{files_};
  int improved_ = -1;
};

TEST_F(PlanDocumentTest, APlanJoinsTheListJudgedWithoutBecomingCurrent) {
  EXPECT_EQ(document_.Count(), 2);
  EXPECT_EQ(document_.CurrentIndex(), 0);
  EXPECT_TRUE(document_.CurrentIsSaved());
  EXPECT_TRUE(document_.At(improved_).plan.judgement.has_value());
}

TEST_F(PlanDocumentTest, ChoosingTellsTheViewsAndUndoGoesBack) {
  QSignalSpy current(&document_, &PlanDocument::CurrentChanged);
  document_.Choose(improved_);
  EXPECT_EQ(current.count(), 1);
  EXPECT_EQ(document_.Current()->assign, (std::vector<int>{1, 2, 2, 0}));
  EXPECT_FALSE(document_.CurrentIsSaved());
  document_.History().undo();
  EXPECT_EQ(current.count(), 2);
  EXPECT_EQ(document_.CurrentIndex(), 0);
  EXPECT_TRUE(document_.CurrentIsSaved());
}

TEST_F(PlanDocumentTest, SavingWritesTheCurrentPlanToTheReport) {
  document_.Choose(improved_);
  EXPECT_TRUE(document_.SaveReport().Ok());
  EXPECT_TRUE(document_.CurrentIsSaved());
  // In {1, 2, 2, 0} task 2 sits at brigade index 2, which the report writes 1-based as "2 - 3"
  // with a CRLF ending.
  EXPECT_NE(files_.files["result.txt"].find("2 - 3\r\n"), std::string::npos);
}

TEST_F(PlanDocumentTest, APlanWhoseReportFailsIsNotTaken) {
  // The file is seeded before being made read-only, so a failed write shows as "old" staying put,
  // and the plan must not become current either.
  files_.files["result.txt"] = "old";
  files_.read_only["result.txt"] = true;
  EXPECT_EQ(document_.TakeAndSave(improved_).code(), Status::Code::kNotCreated);
  EXPECT_EQ(document_.CurrentIndex(), 0);
  EXPECT_EQ(files_.files["result.txt"], "old");
}

TEST_F(PlanDocumentTest, NewDataForgetsThePlansAndTheirHistory) {
  document_.Choose(improved_);
  // Resetting with the very same data still clears the list, the current plan and the undo stack.
  document_.Reset(kData);
  EXPECT_EQ(document_.Count(), 0);
  EXPECT_EQ(document_.Current(), nullptr);
  EXPECT_TRUE(document_.CurrentIsSaved());
  EXPECT_FALSE(document_.History().canUndo());
}

}  // namespace
}  // namespace brigades::ui
