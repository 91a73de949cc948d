/*
 * Keeps the plans of the session, the current plan, the pins and the plan that "result.txt" holds,
 * and tells the views of each change through signals. Choosing a plan and changing the pins become
 * QUndoCommand steps on history_. Pushing a step runs its redo, which calls back into SetCurrent
 * or WritePins; these are private members, which is why the two command classes are friends. Reset
 * and AddSolved empty the history, because after Reset its steps would name indices of a list that
 * is gone. SaveReport and TakeAndSave mark the history clean once the report is written.
 */
#include "ui/plan_document.h"

#include <QUndoCommand>
#include <exception>
#include <utility>

#include "input/pins_file.h"
#include "ui/grid_actions.h"

namespace brigades::ui {

// Choosing a plan of the session, undone by choosing the one before.
class ChoosePlanCommand : public QUndoCommand {
 public:
  ChoosePlanCommand(PlanDocument& document, int from, int to,
                    const QString& text = QStringLiteral("Выбор решения"))
      : QUndoCommand(text), document_(document), from_(from), to_(to) {}
  // redo and undo call SetCurrent directly rather than Choose, so replaying a step never pushes
  // another step.
  void redo() override { document_.SetCurrent(to_); }
  void undo() override { document_.SetCurrent(from_); }

 private:
  PlanDocument& document_;
  int from_;
  int to_;
};

// New pins, undone by the pins before; each way writes "pins.txt".
class PinsCommand : public QUndoCommand {
 public:
  // `from` and `to` are whole pin vectors, empty when nothing is pinned, so undoing restores the
  // earlier vector exactly.
  PinsCommand(PlanDocument& document, std::vector<int> from, std::vector<int> to,
              const QString& text)
      : QUndoCommand(text), document_(document), from_(std::move(from)), to_(std::move(to)) {}
  // The first redo comes as the step is pushed, after the pins were written.
  void redo() override {
    // QUndoStack::push calls redo at once, and SetPins has already written the file before
    // pushing. The first redo therefore only clears the flag; every later redo writes `to_` again.
    if (!written_) document_.WritePins(to_);
    written_ = false;
  }
  // A failed write here leaves pins_ as they were, because WritePins assigns only after the file
  // was replaced.
  void undo() override { document_.WritePins(from_); }

 private:
  PlanDocument& document_;
  std::vector<int> from_;
  std::vector<int> to_;
  bool written_ = true;
};

// kImprove also says whether the planner declined the plan, and kFile names the file kept in
// `source`. The final return is reached only for a value outside the four cases.
QString OriginText(const SessionPlan& entry) {
  switch (entry.plan.origin) {
    case PlanOrigin::kSolve:
      return QStringLiteral("Поиск решения");
    case PlanOrigin::kImprove:
      return entry.declined ? QStringLiteral("Улучшенное, не принято")
                            : QStringLiteral("Улучшенное");
    case PlanOrigin::kFile:
      return QStringLiteral("Файл «%1»").arg(entry.source);
    case PlanOrigin::kHand:
      return QStringLiteral("Изменено вручную");
  }
  return {};
}

PlanDocument::PlanDocument(FileSystem& files, QObject* parent) : QObject(parent), files_(files) {}

void PlanDocument::Reset(Instance instance) {
  history_.clear();
  // Pins are cleared only when the brigade or task times differ from the old data, so reading the
  // same files again keeps them.
  if (instance.brigade_times != instance_.brigade_times ||
      instance.task_times != instance_.task_times) {
    pins_.clear();
    emit PinsChanged();
  }
  instance_ = std::move(instance);
  plans_.clear();
  current_ = -1;
  saved_ = -1;
  compared_ = -1;
  // The list, the comparison, the current plan and the saved mark all changed, so all four signals
  // go out.
  emit PlansChanged();
  emit ComparedChanged();
  emit CurrentChanged();
  emit SavedChanged();
}

// Stamps the plan with the present time and judges it against instance_ unless it already carries
// a judgement. A judge that throws leaves the plan unjudged, with the exception's text in
// judge_error, and the plan still joins the list.
SessionPlan PlanDocument::Entry(const Plan& plan) const {
  SessionPlan entry;
  entry.plan = plan;
  entry.time = QDateTime::currentDateTime();
  if (!entry.plan.judgement) {
    try {
      JudgePlan(entry.plan, instance_);
    } catch (const std::exception& error) {
      entry.judge_error = error.what();
    }
  }
  return entry;
}

void PlanDocument::AddSolved(const Plan& plan, bool in_report) {
  history_.clear();
  plans_.push_back(Entry(plan));
  current_ = Count() - 1;
  // saved_ points at the new plan only when the solve wrote the report; otherwise the plan counts
  // as unsaved.
  saved_ = in_report ? current_ : -1;
  emit PlansChanged();
  emit CurrentChanged();
  emit SavedChanged();
}

// Unlike AddSolved, this keeps the history and the current plan. A caller that wants the plan
// current chooses it afterwards, as OpenPlanFile does.
int PlanDocument::Add(const Plan& plan, const QString& source) {
  plans_.push_back(Entry(plan));
  plans_.back().source = source;
  emit PlansChanged();
  return Count() - 1;
}

void PlanDocument::Refine(const Plan& plan) {
  // Ignored when there is no current plan or when the assignments differ, so only the figures of
  // the same assignment are replaced; no undo step is made.
  if (current_ < 0 || plan.assign != plans_[static_cast<std::size_t>(current_)].plan.assign) return;
  plans_[static_cast<std::size_t>(current_)].plan = plan;
  emit PlansChanged();
  emit CurrentChanged();
}

void PlanDocument::SetDeclined(int index, bool declined) {
  plans_[static_cast<std::size_t>(index)].declined = declined;
  emit PlansChanged();
}

const Plan* PlanDocument::Current() const {
  const SessionPlan* entry = CurrentEntry();
  return entry != nullptr ? &entry->plan : nullptr;
}

const SessionPlan* PlanDocument::CurrentEntry() const {
  return current_ < 0 ? nullptr : &plans_[static_cast<std::size_t>(current_)];
}

// Out-of-range indices and the current plan itself make no step. Otherwise push runs the command's
// redo at once, which makes `index` current.
void PlanDocument::Choose(int index) {
  if (index < 0 || index >= Count() || index == current_) return;
  history_.push(new ChoosePlanCommand(*this, current_, index));
}

QString PlanDocument::Edit(const std::vector<TaskMove>& moves, const QString& step) {
  const SessionPlan* from = CurrentEntry();
  if (from == nullptr) return QStringLiteral("Решения ещё нет.");
  std::vector<TaskMove> real;
  for (const TaskMove& move : moves) {
    // A move to the brigade the task already has is dropped. If every move is like that, `real`
    // stays empty, and the method returns empty without making a step.
    if (from->plan.assign[static_cast<std::size_t>(move.task)] == move.brigade) continue;
    // A single pinned task that would really move refuses the whole edit; the message numbers the
    // task and its brigade from 1.
    if (IsPinned(move.task)) {
      return QStringLiteral("Задание %1 закреплено за бригадой %2: сначала открепите его.")
          .arg(move.task + 1)
          .arg(pins_[static_cast<std::size_t>(move.task)] + 1);
    }
    real.push_back(move);
  }
  if (real.empty()) return {};
  SessionPlan entry;
  // The entry is built here rather than by Entry: the edited plan carries over the judge error of
  // the plan it came from.
  entry.plan = EditPlan(from->plan, instance_, real);
  entry.judge_error = from->judge_error;
  entry.time = QDateTime::currentDateTime();
  plans_.push_back(std::move(entry));
  emit PlansChanged();
  // The new plan joins the list first, then the step makes it current. Undoing returns to the old
  // current plan, but the edited plan stays in the list.
  history_.push(new ChoosePlanCommand(*this, current_, Count() - 1, step));
  return {};
}

// Any task past the end of pins_ counts as free; pins_ is empty when nothing is pinned.
bool PlanDocument::IsPinned(int task) const {
  return static_cast<std::size_t>(task) < pins_.size() &&
         pins_[static_cast<std::size_t>(task)] >= 0;
}

// Equal pins make no step and no write. The file is written before the push, so a failed write
// leaves pins_ and the history unchanged and returns the failure text.
QString PlanDocument::SetPins(std::vector<int> pins, const QString& step) {
  if (pins == pins_) return {};
  std::vector<int> before = pins_;
  if (!WritePins(pins)) return pins_failure_;
  history_.push(new PinsCommand(*this, std::move(before), std::move(pins), step));
  return {};
}

bool PlanDocument::WritePins(const std::vector<int>& pins) {
  const ReplaceResult result = WritePinsFile(files_, kPinsFileName, pins);
  // pins_ changes only after the file was replaced; on failure its text is kept in pins_failure_
  // for SetPins to return.
  if (!result.Replaced()) {
    pins_failure_ = ReplaceFailureText(result);
    return false;
  }
  pins_ = pins;
  emit PinsChanged();
  return true;
}

QString PlanDocument::LoadPins() {
  // Starts with no pins. pins_ takes the pins read only when the whole file fits the data and pins
  // at least one task, so a file with any bad line applies none of its lines.
  pins_.clear();
  const int brigades = static_cast<int>(instance_.brigade_times.size());
  const int tasks = static_cast<int>(instance_.task_times.size());
  const PinsRead read = ReadPinsFile(files_, kPinsFileName, brigades, tasks);
  QString messages;
  if (!read.Fits()) {
    for (const std::string& message : read.messages) {
      // Each message of the reader takes one line, and a closing sentence asks the planner to fix
      // the named file.
      messages += QString::fromStdString(message) + QLatin1Char('\n');
    }
    messages += QStringLiteral("Закрепления не применены: исправьте файл «%1».")
                    .arg(QLatin1String(kPinsFileName));
  } else if (read.pinned > 0) {
    pins_ = read.pins;
  }
  // Sent in every case, since pins_ was cleared above.
  emit PinsChanged();
  return messages;
}

void PlanDocument::SetCurrent(int index) {
  current_ = index;
  // A compared plan that has just become current is dropped, since comparing a plan with itself
  // marks nothing. SavedChanged goes out because the saved mark depends on current_.
  if (compared_ == current_) compared_ = -1;
  emit CurrentChanged();
  emit ComparedChanged();
  emit SavedChanged();
}

Status PlanDocument::SaveReport() {
  if (current_ < 0) return {};
  const Status status =
      WriteReport(ReportDataOf(plans_[static_cast<std::size_t>(current_)].plan), files_);
  // The history is marked clean only after a successful write, so a failed save leaves the undo
  // stack's clean state where it was.
  if (status.Ok()) {
    saved_ = current_;
    history_.setClean();
    emit SavedChanged();
  }
  return status;
}

Status PlanDocument::TakeAndSave(int index) {
  const Status status =
      WriteReport(ReportDataOf(plans_[static_cast<std::size_t>(index)].plan), files_);
  if (!status.Ok()) return status;
  // saved_ is set before Choose, so when the pushed step's SetCurrent emits SavedChanged, the new
  // plan is already seen as saved. When `index` is already current, Choose makes no step.
  saved_ = index;
  plans_[static_cast<std::size_t>(index)].declined = false;
  emit PlansChanged();
  Choose(index);
  // The clean mark comes after the push, so the clean state includes the step that chose this
  // plan.
  history_.setClean();
  emit SavedChanged();
  return status;
}

void PlanDocument::SetCompared(int index) {
  // Choosing the current plan for comparison clears the comparison instead.
  compared_ = index == current_ ? -1 : index;
  emit ComparedChanged();
}

}  // namespace brigades::ui
