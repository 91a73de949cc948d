// The main window of a test: a fresh form over a fresh problem record, shown
// and active, working in a temporary directory of its own so that the files
// it reads and writes never meet another test's.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLatin1String>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>

#include "modal_answerer.h"
#include "model/problem.h"
#include "ui/main_form.h"

namespace brigades::testing {

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    ResetProblem(Problem());
    form_ = std::make_unique<Tfr>();
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  void TearDown() override {
    form_.reset();
    QDir::setCurrent(old_dir_);
  }

  // The form's control of that object name. Throws when there is none.
  template <class T>
  T& Control(const char* name) {
    T* control = form_->findChild<T*>(QLatin1String(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }

  // Opens the button's page, as the user must, and clicks it.
  void Click(const char* page, const char* button) {
    Control<QTabWidget>("PageControl1").setCurrentWidget(&Control<QWidget>(page));
    QTest::mouseClick(&Control<QPushButton>(button), Qt::LeftButton);
  }

  // Writes the two input files, reads them and solves, from their pages.
  void ReadAndSolve(const char* workers, const char* jobs) {
    WriteFile("workers.txt", workers);
    WriteFile("jobs.txt", jobs);
    Click("TabSheet1", "Button3");
    Click("TabSheet2", "Button1");
  }

  // Writes a file into the test's working directory.
  static void WriteFile(const char* name, const QByteArray& bytes) {
    QFile file{QString::fromUtf8(name)};
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
  QString old_dir_;
  std::unique_ptr<Tfr> form_;
  ModalAnswerer answerer_;
};

}  // namespace brigades::testing
