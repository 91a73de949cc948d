// The worker-with-progress piece on its own: the work runs on another thread,
// its value and its exceptions come back, "Отмена" reaches it.
#include "ui/run_with_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "modal_answerer.h"

namespace brigades::testing {
namespace {

using ui::RunWithProgress;
using ui::WorkProgress;

const ui::ProgressTexts kTexts{QStringLiteral("Улучшение решения"),
                               QStringLiteral("Улучшение решения…")};

TEST(RunWithProgressTest, ReturnsTheValueOfWorkRunOnAnotherThread) {
  ModalAnswerer answerer;
  const auto run = RunWithProgress(nullptr, kTexts, std::chrono::milliseconds(500),
                                   [](const WorkProgress& progress) {
                                     progress.Report(1, 1);
                                     return std::this_thread::get_id();
                                   });
  EXPECT_NE(run.value, std::this_thread::get_id());
  EXPECT_FALSE(run.cancelled);
  EXPECT_TRUE(answerer.boxes.empty());
}

TEST(RunWithProgressTest, RethrowsWhatTheWorkThrew) {
  try {
    RunWithProgress(nullptr, kTexts, std::chrono::milliseconds(500),
                    [](const WorkProgress&) -> int { throw std::overflow_error("слишком много"); });
    FAIL() << "nothing thrown";
  } catch (const std::overflow_error& error) {
    EXPECT_STREQ(error.what(), "слишком много");
  }
}

TEST(RunWithProgressTest, CancelInTheDialogStopsTheWork) {
  ModalAnswerer answerer;
  // Reports until told to stop; gives up after a long while so that a broken
  // dialog fails the test instead of hanging it.
  const auto run = RunWithProgress(nullptr, kTexts, std::chrono::milliseconds(0),
                                   [](const WorkProgress& progress) {
                                     for (int i = 0; i < 30000; ++i) {
                                       if (!progress.Report(i, 30000)) return true;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     }
                                     return false;
                                   });
  EXPECT_TRUE(run.value);
  EXPECT_TRUE(run.cancelled);
  ASSERT_EQ(answerer.progress_dialogs.size(), 1u);
  EXPECT_EQ(answerer.progress_dialogs[0].label, "Улучшение решения…");
  EXPECT_EQ(answerer.progress_dialogs[0].cancel_text, "Отмена");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The line under the label follows the reports; the window's thread reads
// it and cancels once it shows the report sent.
TEST(RunWithProgressTest, DialogDescribesTheLatestReportUnderItsLabel) {
  ui::ProgressTexts texts = kTexts;
  texts.describe = [](int done, int total, std::chrono::steady_clock::duration) {
    return std::to_string(done) + " из " + std::to_string(total);
  };
  std::string seen;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->labelText().contains(QStringLiteral("3 из 10"))) return;
    seen = dialog->labelText().toStdString();
    dialog->findChild<QPushButton*>()->click();
  });
  look.start(1);
  const auto run = RunWithProgress(nullptr, texts, std::chrono::milliseconds(0),
                                   [](const WorkProgress& progress) {
                                     for (int i = 0; i < 30000; ++i) {
                                       if (!progress.Report(3, 10)) return true;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     }
                                     return false;
                                   });
  EXPECT_TRUE(run.value);
  EXPECT_TRUE(run.cancelled);
  EXPECT_FALSE(run.interrupted);
  EXPECT_EQ(seen, "Улучшение решения…\n3 из 10");
}

}  // namespace
}  // namespace brigades::testing
