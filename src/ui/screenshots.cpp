// Renders each page of the real form, after a generate, a solve and an
// improve with a fixed seed, to page1.png … page4.png in the folder given as
// the first argument (the current folder by default). The second argument is the
// number of brigades to generate, 20 by default. Then solves 300 brigades
// (or the number given as the third argument) and renders the chart window,
// 1280 × 720, to chart-window-300.png. Runs offscreen, under Russian
// settings whatever the caller's, so the pictures show the numbers as a
// planner sees them (decimal commas, grouped thousands); it needs the locale
// ru_RU.UTF-8 generated on the machine.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "model/problem.h"
#include "model/random.h"
#include "ui/chart_window.h"
#include "ui/main_form.h"

namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr char kRussian[] = "ru_RU.UTF-8";

// Presses OK on every message box the commands show.
void AnswerMessageBoxes(QTimer& timer) {
  QObject::connect(&timer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->buttons().front()->click();
    }
  });
  timer.start(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Both the C library (the summary, page 4) and Qt (the chart) take their
  // number forms from the environment, as the program does.
  qputenv("LC_ALL", kRussian);
  QApplication app(argc, argv);
  if (std::setlocale(LC_NUMERIC, "") == nullptr) {
    std::fprintf(stderr,
                 "Нет локали %s; её создаёт «sudo localedef -i ru_RU -f UTF-8 %s» "
                 "(пакет locales)\n",
                 kRussian, kRussian);
    return 1;
  }
  brigades::ui::LoadQtTranslations(app);
  QApplication::setFont(brigades::ui::FormFont());
  const QString target =
      QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();

  // The solve writes its report into the current folder; keep it out of the way.
  QTemporaryDir scratch;
  if (!scratch.isValid() || !QDir::setCurrent(scratch.path())) {
    std::fprintf(stderr, "Не удалось создать временную папку\n");
    return 1;
  }
  QTimer answer;
  AnswerMessageBoxes(answer);

  Tfr form;
  form.SetSeedSource([] { return kSeed; });
  form.show();
  form.SetSpinEditText(argc > 2 ? argv[2] : "20");
  form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  form.findChild<QPushButton*>(QStringLiteral("Button4"))->click();

  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    const QString file = QDir(target).filePath(QStringLiteral("page%1.png").arg(page + 1));
    if (!form.grab().save(file)) {
      std::fprintf(stderr, "Не удалось записать %s\n", file.toLocal8Bit().constData());
      return 1;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
  }

  const char* chart_count = argc > 3 ? argv[3] : "300";
  pages->setCurrentIndex(0);
  form.SetSpinEditText(chart_count);
  form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  brigades::ui::ChartWindow* window = form.OpenChartWindow();
  window->resize(1280, 720);
  QApplication::processEvents();
  const QString file =
      QDir(target).filePath(QStringLiteral("chart-window-%1.png").arg(QLatin1String(chart_count)));
  if (!window->grab().save(file)) {
    std::fprintf(stderr, "Не удалось записать %s\n", file.toLocal8Bit().constData());
    return 1;
  }
  std::printf("%s\n", file.toLocal8Bit().constData());
  return 0;
}
