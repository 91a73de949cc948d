#include "ui/plan_document.h"

#include <QUndoCommand>
#include <exception>
#include <utility>

namespace brigades::ui {

// Choosing a plan of the session, undone by choosing the one before.
class ChoosePlanCommand : public QUndoCommand {
 public:
  ChoosePlanCommand(PlanDocument& document, int from, int to)
      : QUndoCommand(QStringLiteral("Выбор решения")), document_(document), from_(from), to_(to) {}
  void redo() override { document_.SetCurrent(to_); }
  void undo() override { document_.SetCurrent(from_); }

 private:
  PlanDocument& document_;
  int from_;
  int to_;
};

QString OriginText(const SessionPlan& entry) {
  switch (entry.plan.origin) {
    case PlanOrigin::kSolve:
      return QStringLiteral("Поиск решения");
    case PlanOrigin::kImprove:
      return entry.declined ? QStringLiteral("Улучшенное, не принято")
                            : QStringLiteral("Улучшенное");
    case PlanOrigin::kFile:
      return QStringLiteral("Файл «%1»").arg(entry.source);
  }
  return {};
}

PlanDocument::PlanDocument(FileSystem& files, QObject* parent) : QObject(parent), files_(files) {}

void PlanDocument::Reset(Instance instance) {
  history_.clear();
  instance_ = std::move(instance);
  plans_.clear();
  current_ = -1;
  saved_ = -1;
  compared_ = -1;
  emit PlansChanged();
  emit ComparedChanged();
  emit CurrentChanged();
  emit SavedChanged();
}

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
  saved_ = in_report ? current_ : -1;
  emit PlansChanged();
  emit CurrentChanged();
  emit SavedChanged();
}

int PlanDocument::Add(const Plan& plan, const QString& source) {
  plans_.push_back(Entry(plan));
  plans_.back().source = source;
  emit PlansChanged();
  return Count() - 1;
}

void PlanDocument::Refine(const Plan& plan) {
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

void PlanDocument::Choose(int index) {
  if (index < 0 || index >= Count() || index == current_) return;
  history_.push(new ChoosePlanCommand(*this, current_, index));
}

void PlanDocument::SetCurrent(int index) {
  current_ = index;
  if (compared_ == current_) compared_ = -1;
  emit CurrentChanged();
  emit ComparedChanged();
  emit SavedChanged();
}

Status PlanDocument::SaveReport() {
  if (current_ < 0) return {};
  const Status status =
      WriteReport(ReportDataOf(plans_[static_cast<std::size_t>(current_)].plan), files_);
  if (status.Ok()) {
    saved_ = current_;
    emit SavedChanged();
  }
  return status;
}

Status PlanDocument::TakeAndSave(int index) {
  const Status status =
      WriteReport(ReportDataOf(plans_[static_cast<std::size_t>(index)].plan), files_);
  if (!status.Ok()) return status;
  saved_ = index;
  plans_[static_cast<std::size_t>(index)].declined = false;
  emit PlansChanged();
  Choose(index);
  emit SavedChanged();
  return status;
}

void PlanDocument::SetCompared(int index) {
  compared_ = index == current_ ? -1 : index;
  emit ComparedChanged();
}

}  // namespace brigades::ui
