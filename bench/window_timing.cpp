// Times what the planner waits for in the window with a large roster: reading
// the input files, presenting a solve, switching pages, scrolling the tables
// and opening the chart window, each until the window has painted it. The
// number of brigades is the first argument, 2000 by default. The search is a
// quick greedy placement, not the real one: only the window's own work is
// timed. Runs offscreen unless QT_QPA_PLATFORM says otherwise; prints one
// line per step, in milliseconds.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numeric>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "input/generator.h"
#include "input/input_files.h"
#include "model/problem.h"
#include "model/random.h"
#include "ui/chart_window.h"
#include "ui/main_form.h"
#include "ui/string_grid_widget.h"

namespace {

constexpr std::uint32_t kSeed = 11;

void WriteList(const char* name, const std::vector<int>& values) {
  std::ofstream out(name, std::ios::binary);
  brigades::WriteInstanceFile(out, values);
}

// Each task, longest first, on the brigade with the most time left: a plan
// in the record as a solve leaves it, at once.
brigades::SolveStatus GreedySearch(brigades::TProblem& p, brigades::Random&,
                                   const brigades::SearchProgress&) {
  std::vector<int> order(p.TaskTime.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&p](int a, int b) {
    return p.TaskTime[static_cast<std::size_t>(a)] > p.TaskTime[static_cast<std::size_t>(b)];
  });
  std::priority_queue<std::pair<std::int64_t, int>> room;
  for (int b = 0; b < p.BrigadeCount; ++b)
    room.emplace(p.BrigadeTime[static_cast<std::size_t>(b)], b);
  p.BestAssign.assign(p.TaskTime.size(), 0);
  for (int task : order) {
    auto [left, brigade] = room.top();
    room.pop();
    p.BestAssign[static_cast<std::size_t>(task)] = brigade;
    room.emplace(left - p.TaskTime[static_cast<std::size_t>(task)], brigade);
  }
  p.ShortageCoef = 1;
  p.ExcessCoef = std::accumulate(p.BrigadeTime.begin(), p.BrigadeTime.end(), std::int64_t{0});
  return brigades::SolveStatus::kSolved;
}

// Runs `step`, then lets the window handle what it posted and paint, and
// prints how long all of it took.
void Time(const char* what, const std::function<void()>& step, QWidget& painted) {
  QElapsedTimer timer;
  timer.start();
  step();
  QApplication::processEvents();
  painted.repaint();
  std::printf("%-44s %7lld ms\n", what, static_cast<long long>(timer.elapsed()));
  std::fflush(stdout);
}

template <class T>
T& Control(QWidget& form, const char* name) {
  return *form.findChild<T*>(QLatin1String(name));
}

}  // namespace

int main(int argc, char* argv[]) {
  QTemporaryDir scratch;
  if (!scratch.isValid() || !QDir::setCurrent(scratch.path())) {
    std::fprintf(stderr, "Не удалось создать временную папку\n");
    return 1;
  }
  // The window remembers its place in the settings: not the user's.
  qputenv("XDG_CONFIG_HOME", scratch.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "");
  QApplication::setFont(brigades::ui::FormFont());
  const int brigade_count = argc > 1 ? std::max(5, std::atoi(argv[1])) : 2000;

  brigades::TProblem drawn;
  brigades::Random random;
  drawn.BrigadeCount = brigade_count;
  brigades::DrawRandomInstance(drawn, random, kSeed);
  WriteList("workers.txt", drawn.BrigadeTime);
  WriteList("jobs.txt", drawn.TaskTime);
  std::printf("%d brigades, %zu tasks\n", brigade_count, drawn.TaskTime.size());

  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->buttons().front()->click();
    }
  });
  answer.start(0);

  Tfr form;
  form.SetSearch(GreedySearch);
  form.show();
  QApplication::processEvents();
  auto& pages = Control<QTabWidget>(form, "PageControl1");

  Time(
      "read the input files", [&] { form.Button3Click(); }, form);
  pages.setCurrentIndex(1);
  Time(
      "solve: table, chart, summary, assessment", [&] { form.Button1Click(); }, form);
  for (const char* grid : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4"}) {
    std::printf("%s: %d rows\n", grid,
                Control<brigades::ui::StringGridWidget>(form, grid).RowCount());
  }
  for (int page : {0, 1, 2, 3, 0}) {
    const std::string what = "switch to page " + std::to_string(page + 1);
    Time(
        what.c_str(), [&] { pages.setCurrentIndex(page); }, form);
  }
  const struct {
    const char* grid;
    int page;
  } kGrids[] = {{"StringGrid1", 0}, {"StringGrid2", 0}, {"StringGrid3", 1}, {"StringGrid4", 3}};
  for (const auto& grid : kGrids) {
    pages.setCurrentIndex(grid.page);
    QApplication::processEvents();
    auto& table = Control<brigades::ui::StringGridWidget>(form, grid.grid);
    QScrollBar& bar = *table.verticalScrollBar();
    const std::string name = grid.grid;
    Time((name + ": scroll to the end").c_str(), [&] { bar.setValue(bar.maximum()); }, form);
    Time((name + ": page up").c_str(),
         [&] { bar.triggerAction(QAbstractSlider::SliderPageStepSub); }, form);
    Time((name + ": back to the top").c_str(), [&] { bar.setValue(0); }, form);
  }
  pages.setCurrentIndex(2);
  QApplication::processEvents();
  brigades::ui::ChartWindow* window = nullptr;
  Time(
      "open the chart window", [&] { window = form.OpenChartWindow(); }, form);
  Time(
      "paint the chart window", [&] { window->repaint(); }, *window);
  return 0;
}
