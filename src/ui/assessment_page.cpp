#include "ui/assessment_page.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <exception>
#include <string>
#include <utility>

#include "output/results.h"
#include "platform/convert.h"
#include "platform/window.h"
#include "ui/main_form.h"
#include "ui/plan_document.h"
#include "ui/run_with_progress.h"
#include "ui/string_grid_widget.h"

namespace brigades::ui {
namespace {

// Room for the columns of an improved plan, whose last one marks the
// changed brigades; a plain assessment leaves it empty.
const std::vector<int> kColumnWidths{62, 80, 56, 66, 66, 50, 44, 58};
constexpr int kVerdictGridRows = 8;

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

AssessmentPage::AssessmentPage(PlanDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
  setObjectName(QStringLiteral("TabSheet4"));
  StringGrid4 = new StringGridWidget(kColumnWidths, kVerdictGridRows, this);
  StringGrid4->setObjectName(QStringLiteral("StringGrid4"));
  StringGrid4->setGeometry(0, 0, 521, 201);
  StringGrid4->SetPlaceholderText(QStringLiteral("Решения нет"));
  // However many brigades changed, every line can be read: the texts wrap
  // and scroll.
  auto* texts = new QScrollArea(this);
  texts->setObjectName(QStringLiteral("Label4Scroll"));
  texts->setGeometry(4, 205, 404, 98);
  texts->setFrameShape(QFrame::NoFrame);
  texts->setWidgetResizable(true);
  texts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  texts->viewport()->setAutoFillBackground(false);
  Label4 = new QLabel();
  Label4->setObjectName(QStringLiteral("Label4"));
  texts->setWidget(Label4);
  Label4->setAutoFillBackground(false);  // the page's own background, as before
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label4->setTextFormat(Qt::PlainText);
  Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Button4 = new QPushButton(QStringLiteral("Улучшить решение"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setGeometry(414, 207, 105, 25);
  Button4->setAutoDefault(false);
  Button4->setToolTip(QStringLiteral("Искать решение с меньшим штрафом, начиная с показанного"));
  setTabOrder(Button4, StringGrid4);
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(&document_, &PlanDocument::CurrentChanged, this, [this] { Redraw(); });
  Redraw();
}

void AssessmentPage::Redraw() {
  Clear();
  const SessionPlan* entry = document_.CurrentEntry();
  if (entry == nullptr) return;
  if (!entry->judge_error.empty()) {
    ShowTexts({"Оценка решения невозможна: " + entry->judge_error + "."});
    return;
  }
  ShowCurrent();
  Button4->setEnabled(true);
}

void AssessmentPage::Clear() {
  ShowTable({});
  Label4->clear();
  Button4->setEnabled(false);
}

void AssessmentPage::ShowCurrent(const std::vector<std::string>& more_lines) {
  const Assessment assessment = DescribePlan(*document_.Current(), DecimalSeparator());
  ShowTable(assessment.table);
  std::vector<std::string> lines = assessment.Lines();
  lines.insert(lines.end(), more_lines.begin(), more_lines.end());
  ShowTexts(lines);
}

void AssessmentPage::Button4Click() {
  if (document_.Current() == nullptr || !document_.CurrentEntry()->judge_error.empty()) return;
  assess::ImproveOptions options;
  options.time_limit_seconds = time_limit_seconds_;
  // The search starts from the plan shown, with the pinned tasks moved to their brigades.
  options.pins = document_.Pins();
  try {
    const ProgressTexts texts{QStringLiteral("Улучшение решения"),
                              QStringLiteral("Поиск решения с меньшим штрафом…")};
    // The worker gets copies of its own: nothing it reads changes meanwhile,
    // and it reads nothing of the record. The search is anytime: a cancelled
    // run still hands back its best plan.
    Plan improved =
        RunWithProgress(this, texts, progress_delay_,
                        [instance = document_.Data(), start = *document_.Current(),
                         options](const WorkProgress& progress) {
                          return ImprovePlan(
                              instance, start, options,
                              [&progress](const assess::ImproveStatus& status) {
                                progress.SetNote("Сейчас: " + ImproveFiguresText(status));
                                return progress.Report(status.done_ms, status.total_ms);
                              });
                        })
            .value;
    const Assessment assessment = DescribePlan(improved, DecimalSeparator());
    ShowTable(assessment.table);
    ShowTexts(assessment.Lines());
    if (improved.changed_brigades.empty()) {
      // The same tasks on every brigade: the pages agree; the search may have proved it.
      document_.Refine(improved);
      return;
    }
    const int index = document_.Add(improved);
    if (OfferReport(index)) return;
    document_.SetDeclined(index, true);
    ShowCurrent({"Улучшенное решение (штраф " + IntToStr(improved.penalty) +
                 ") не принято: все страницы и файл «" + std::string(kReportFileName) +
                 "» показывают прежнее решение. Оно осталось в списке «Решения» окна «План…» "
                 "(двойной щелчок по таблице)."});
  } catch (const std::exception& error) {
    ShowErrorBox(this, QString::fromUtf8(error.what()));
  }
}

// The table's header fills row 0; the columns it lacks stay empty.
void AssessmentPage::ShowTable(const Table& table) {
  StringGrid4->SetRowCount(1);
  const int columns = static_cast<int>(kColumnWidths.size());
  const auto header = table.empty() ? std::vector<std::string>() : table.front();
  for (int col = 0; col < columns; ++col) {
    const auto c = static_cast<std::size_t>(col);
    StringGrid4->SetCell(col, 0, c < header.size() ? header[c] : std::string());
  }
  for (std::size_t row = 1; row < table.size(); ++row) {
    StringGrid4->SetRowCount(static_cast<int>(row) + 1);
    for (int col = 0; col < columns; ++col) {
      const auto c = static_cast<std::size_t>(col);
      StringGrid4->SetCell(col, static_cast<int>(row),
                           c < table[row].size() ? table[row][c] : std::string());
    }
  }
  if (table.size() > 1) StringGrid4->SetFixedRows(1);
}

void AssessmentPage::ShowTexts(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  Label4->setText(ToQt(text));
}

// Whether the planner took the plan and its report is written; a report that
// failed leaves the old one, so the plan is not taken.
bool AssessmentPage::OfferReport(int index) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Улучшенное решение"),
                  QStringLiteral("Показать улучшенное решение на всех страницах и записать его в "
                                 "файл «%1»?")
                      .arg(QString::fromLatin1(kReportFileName)),
                  QMessageBox::NoButton, this);
  box.setTextFormat(Qt::PlainText);
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.exec();
  if (box.clickedButton() != yes) return false;
  const Status status = document_.TakeAndSave(index);
  if (status.Ok()) return true;
  QMessageBox failure(QMessageBox::NoIcon, QString::fromUtf8(kInformationCaption),
                      ToQt(ReportFailureText(status)), QMessageBox::Ok, this);
  failure.setTextFormat(Qt::PlainText);
  failure.setDetailedText(ToQt(status.Details()));
  failure.exec();
  return false;
}

}  // namespace brigades::ui
