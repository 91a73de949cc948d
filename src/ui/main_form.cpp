#include "ui/main_form.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTranslator>
#include <memory>

#include "input/generator.h"
#include "input/input_files.h"
#include "model/problem.h"
#include "output/progress_text.h"
#include "output/results.h"
#include "platform/errors.h"
#include "ui/assessment_page.h"
#include "ui/bar_chart.h"
#include "ui/plan_document.h"
#include "ui/plan_window.h"
#include "ui/run_with_progress.h"
#include "ui/spin_edit.h"
#include "ui/string_grid_widget.h"

namespace brigades::ui {
namespace {

constexpr int kClientWidth = 524;
constexpr int kClientHeight = 334;
constexpr int kGridRows = 11;

QLabel* CreateLabel(const char* name, const QString& caption, int left, int top, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->move(left, top);
  label->adjustSize();  // a label is as wide as its caption
  return label;
}

QPushButton* CreateButton(const char* name, const QString& caption, const QRect& geometry,
                          QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  // Enter as well as Space presses the button that has the focus.
  button->setAutoDefault(true);
  return button;
}

StringGridWidget* CreateGrid(const char* name, const std::vector<int>& col_widths,
                             const QRect& geometry, QWidget* parent) {
  auto* grid = new StringGridWidget(col_widths, kGridRows, parent);
  grid->setObjectName(QLatin1String(name));
  grid->setGeometry(geometry);
  return grid;
}

// Ctrl+PgDn and Ctrl+PgUp open the next and the previous page, wherever the
// focus is on the pages, as Ctrl+Tab and Ctrl+Shift+Tab do.
void AddPageKeys(QTabWidget* pages) {
  const auto turn = [pages](int by) {
    const int count = pages->count();
    pages->setCurrentIndex((pages->currentIndex() + by + count) % count);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), pages);
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), pages);
  for (QShortcut* shortcut : {next, previous}) shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(next, &QShortcut::activated, pages, [turn] { turn(1); });
  QObject::connect(previous, &QShortcut::activated, pages, [turn] { turn(-1); });
}

// The first control of `page` in tab order that can take the focus now.
QWidget* FirstTabStop(QWidget* page) {
  for (QWidget* widget = page->nextInFocusChain(); widget != page;
       widget = widget->nextInFocusChain()) {
    const bool tab_stop = (widget->focusPolicy() & Qt::TabFocus) != 0;
    if (tab_stop && page->isAncestorOf(widget) && widget->isEnabled() &&
        widget->isVisibleTo(page)) {
      return widget;
    }
  }
  return nullptr;
}

// A page opened while the focus was on a page starts with the focus on its
// first control in tab order, not on the control it last had, which may be
// far down the order (the result table after a solve).
void FocusFirstControlOnPageChange(QTabWidget* pages) {
  QObject::connect(pages, &QTabWidget::currentChanged, pages, [pages](int index) {
    QWidget* page = pages->widget(index);
    const QWidget* focus = QApplication::focusWidget();
    if (page == nullptr || focus == nullptr || !page->isAncestorOf(focus)) return;
    if (QWidget* first = FirstTabStop(page)) first->setFocus(Qt::TabFocusReason);
  });
}

}  // namespace

// Any double click on the watched widget, wherever it falls (a cell, the
// empty space below the rows).
class DoubleClickFilter : public QObject {
 public:
  DoubleClickFilter(std::function<void()> action, QObject* parent)
      : QObject(parent), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) action_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

QFont FormFont() {
  QFont font;
  // The condensed face fits the captions into the buttons' fixed widths.
  font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  return font;
}

QTranslator* LoadQtTranslations(QCoreApplication& app) {
  return LoadQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* LoadQtTranslations(QCoreApplication& app, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_ru"), folder)) return nullptr;
  translator->setParent(&app);
  QCoreApplication::installTranslator(translator.get());
  return translator.release();
}

void ShowErrorBox(QWidget* parent, const QString& text, const QString& details) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDetailedText(details);
  box.exec();
}

}  // namespace brigades::ui

using brigades::ui::BarChart;
using brigades::ui::SpinEdit;
using brigades::ui::StringGridWidget;

Tfr::Tfr(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fr"));
  setWindowTitle(QStringLiteral("Поиск оптимального распределения рабочего времени"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(brigades::ui::FormFont());
  setFixedSize(brigades::ui::kClientWidth, brigades::ui::kClientHeight);
  document_ = new brigades::ui::PlanDocument(files_, this);
  CreateControls();
  CreateDeskActions();
  CreatePlanActions();
  ConnectDocument();
  FormCreate();
}

Tfr::~Tfr() = default;

void Tfr::CreateControls() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, brigades::ui::kClientWidth, brigades::ui::kClientHeight);
  CreateInputPage();
  CreateResultPage();
  CreateChartPage();
  TabSheet4 = new brigades::ui::AssessmentPage(*document_);
  PageControl1->addTab(TabSheet4, QStringLiteral("Оценка решения"));
  brigades::ui::AddPageKeys(PageControl1);
  brigades::ui::FocusFirstControlOnPageChange(PageControl1);
  PageControl1->setCurrentWidget(TabSheet1);
}

void Tfr::CreateInputPage() {
  using brigades::ui::CreateButton;
  using brigades::ui::CreateGrid;
  using brigades::ui::CreateLabel;
  TabSheet1 = new QWidget();
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Исходные данные"));
  // The captions over the tables and the spin edit; the page owns them.
  CreateLabel("Label1", QStringLiteral("Бригады:"), 64, 5, TabSheet1);
  CreateLabel("Label2", QStringLiteral("Бригады"), 230, 5, TabSheet1);
  CreateLabel("Label3", QStringLiteral("Задания:"), 376, 5, TabSheet1);
  StringGrid1 = CreateGrid("StringGrid1", {77, 99}, QRect(0, 24, 201, 281), TabSheet1);
  StringGrid2 = CreateGrid("StringGrid2", {77, 99}, QRect(320, 25, 201, 281), TabSheet1);
  CSpinEdit1 = new SpinEdit(5, 100, 10, TabSheet1);
  CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
  CSpinEdit1->setGeometry(210, 24, 97, 22);
  Button2 =
      CreateButton("Button2", QStringLiteral("Сгенерировать"), QRect(208, 72, 105, 25), TabSheet1);
  Button3 = CreateButton("Button3", QStringLiteral("Прочитать данные"), QRect(208, 120, 105, 25),
                         TabSheet1);
  setTabOrder(StringGrid1, StringGrid2);
  setTabOrder(StringGrid2, CSpinEdit1);
  setTabOrder(CSpinEdit1, Button2);
  setTabOrder(Button2, Button3);
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void Tfr::CreateResultPage() {
  TabSheet2 = new QWidget();
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Распределение по исполнителям"));
  Button1 = brigades::ui::CreateButton("Button1", QStringLiteral("Найти решение"),
                                       QRect(422, 24, 91, 25), TabSheet2);
  StringGrid3 = brigades::ui::CreateGrid("StringGrid3", {97, 101, 104, 87}, QRect(0, 24, 417, 281),
                                         TabSheet2);
  StringGrid3->SetPlaceholderText(QStringLiteral("Решения нет"));
  setTabOrder(Button1, StringGrid3);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void Tfr::CreateChartPage() {
  TabSheet3 = new QWidget();
  TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Графики"));
  Chart1 = new BarChart(TabSheet3);
  Chart1->setObjectName(QStringLiteral("Chart1"));
  Chart1->setGeometry(0, 0, 521, 305);
}

brigades::StringGrid& Tfr::BrigadeGrid() { return *StringGrid1; }
brigades::StringGrid& Tfr::TaskGrid() { return *StringGrid2; }
brigades::StringGrid& Tfr::ResultGrid() { return *StringGrid3; }

std::string Tfr::SpinEditText() const { return CSpinEdit1->Text().toStdString(); }

void Tfr::SetSpinEditText(const std::string& text) {
  CSpinEdit1->SetText(QString::fromStdString(text));
}

bool Tfr::SolveEnabled() const { return Button1->isEnabled(); }
void Tfr::SetSolveEnabled(bool enabled) { Button1->setEnabled(enabled); }

void Tfr::MessageBox(const std::string& text, const std::string& caption,
                     const std::string& details) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                  QString::fromStdString(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  // Where and why stay behind «Показать подробности…»: the box's text is the
  // one the planner knows.
  box.setDetailedText(QString::fromStdString(details));
  box.exec();
}

void Tfr::Close() { close(); }

brigades::ChartSeries& Tfr::Series(int index) { return Chart1->Series(index); }

void Tfr::FormCreate() { Button1->setEnabled(false); }

void Tfr::SetProgressDelay(std::chrono::milliseconds delay) {
  progress_delay_ = delay;
  TabSheet4->SetProgressDelay(delay);
}

void Tfr::Button1Click() {
  RunCommand([this] {
    bool interrupted = false;
    const brigades::SolveResult solved = brigades::SolveAndPresent(
        brigades::Problem(), *this, files_, random_,
        [this, &interrupted](brigades::TProblem& p, brigades::Random& random) {
          return SearchOffThread(p, random, interrupted);
        });
    if (solved.outcome == brigades::SolveOutcome::kCancelled && !interrupted) {
      document_->Reset(brigades::InstanceOf(brigades::Problem()));
      ShowSearchCancelled();
    }
    if (!solved.plan) return;
    document_->Reset(brigades::InstanceOf(brigades::Problem()));
    solve_drew_plan_ = true;
    document_->AddSolved(*solved.plan, solved.report.Ok());
    solve_drew_plan_ = false;
  });
}

// The result table keeps only its header row, under which it says that
// there is no plan, and the chart no longer shows an earlier one.
void Tfr::ShowSearchCancelled() {
  Chart1->Series(0).Clear();
  Chart1->Series(1).Clear();
  MessageBox("Поиск прерван: решение не найдено, файл «result.txt» не изменён", "Информация");
}

brigades::SolveStatus Tfr::SearchOffThread(brigades::TProblem& p, brigades::Random& random,
                                           bool& interrupted) {
  const brigades::ui::ProgressTexts texts{
      QStringLiteral("Поиск решения"), QStringLiteral("Поиск решения…"),
      [](int done, int total, std::chrono::steady_clock::duration elapsed) {
        return brigades::StartsProgressText(done, total, elapsed);
      }};
  // The worker searches copies of the record and the generator, which it
  // alone touches; they come back here, on the window's thread, once it has
  // ended, whether it finished, was stopped or failed.
  brigades::TProblem record = p;
  brigades::Random draws = random;
  const auto take_back = [&] {
    p = std::move(record);
    random = draws;
  };
  const auto run = [&] {
    try {
      return brigades::ui::RunWithProgress(
          this, texts, progress_delay_,
          [this, &record, &draws](const brigades::ui::WorkProgress& progress) {
            return search_(record, draws, [&progress](int done, int total) {
              return progress.Report(done, total);
            });
          });
    } catch (...) {
      take_back();
      throw;
    }
  }();
  take_back();
  interrupted = run.interrupted;
  if (run.cancelled && run.value == brigades::SolveStatus::kSolved) {
    return brigades::SolveStatus::kCancelled;
  }
  return run.value;
}

// Generate and read replace the instance, so the assessment of its plan goes first.
void Tfr::Button2Click() {
  document_->Reset();
  RunCommand(
      [this] { brigades::GenerateInstance(brigades::Problem(), *this, random_, seed_source_()); });
  document_->Reset(brigades::InstanceOf(brigades::Problem()));
}

void Tfr::Button3Click() {
  document_->Reset();
  RunCommand([this] { brigades::ReadInputFiles(brigades::Problem(), *this, files_); });
  document_->Reset(brigades::InstanceOf(brigades::Problem()));
  // The pins belong to the data read; those of other data would not fit.
  if (brigades::Problem().BrigadeCount > 0 && brigades::Problem().TaskCount > 0) {
    const QString pins_problem = document_->LoadPins();
    if (!pins_problem.isEmpty()) brigades::ui::ShowErrorBox(this, pins_problem);
  }
}

void Tfr::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const brigades::Exception& error) {
    brigades::ui::ShowErrorBox(this, QString::fromUtf8(error.what()),
                               QString::fromStdString(error.Where().Details()));
  } catch (const std::exception& error) {
    brigades::ui::ShowErrorBox(this, QString::fromUtf8(error.what()));
  } catch (...) {
    brigades::ui::ShowErrorBox(this, QString());
  }
}

void Tfr::ConnectDocument() {
  connect(document_, &brigades::ui::PlanDocument::CurrentChanged, this,
          [this] { ShowCurrentPlan(); });
  connect(document_, &brigades::ui::PlanDocument::SavedChanged, this, [this] { ShowSavedMark(); });
}

void Tfr::ShowCurrentPlan() {
  const brigades::Plan* plan = document_->Current();
  if (plan == nullptr || solve_drew_plan_) return;
  RunCommand([this, plan] { brigades::ShowPlan(*plan, *this); });
}

void Tfr::ShowSavedMark() {
  static const QString kMark = QStringLiteral(" *");
  QString title = windowTitle();
  if (title.endsWith(kMark)) title.chop(kMark.size());
  if (!document_->CurrentIsSaved()) title += kMark;
  setWindowTitle(title);
}

void Tfr::CreatePlanActions() {
  for (StringGridWidget* grid :
       {StringGrid3, TabSheet4->findChild<StringGridWidget*>(QStringLiteral("StringGrid4"))}) {
    auto* separator = new QAction(grid);
    separator->setSeparator(true);
    grid->addAction(separator);
    auto* open = new QAction(QStringLiteral("Открыть план в окне"), grid);
    open->setObjectName(QStringLiteral("OpenPlanWindowAction"));
    connect(open, &QAction::triggered, this, [this] { OpenPlanWindow(); });
    grid->addAction(open);
    grid->viewport()->installEventFilter(
        new brigades::ui::DoubleClickFilter([this] { OpenPlanWindow(); }, grid));
  }
}

brigades::ui::PlanWindow* Tfr::OpenPlanWindow() {
  if (plan_window_ == nullptr) plan_window_ = new brigades::ui::PlanWindow(*document_, this);
  plan_window_->show();
  plan_window_->raise();
  plan_window_->activateWindow();
  return plan_window_;
}

bool Tfr::ConfirmClose() {
  if (document_->CurrentIsSaved()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Информация"),
                  QStringLiteral("Сохранить изменения в «%1»?")
                      .arg(QString::fromLatin1(brigades::kReportFileName)),
                  QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.exec();
  if (box.clickedButton() == no) return true;
  if (box.clickedButton() != yes) return false;
  const brigades::Status status = document_->SaveReport();
  if (status.Ok()) return true;
  MessageBox(brigades::ReportFailureText(status), "Информация");
  return false;
}
