// The plans of the session and the current one: what every view of a plan
// in the window draws from (the result table and the chart, the assessment
// page, the chart window, the plan window). A view connects to its signals
// and reads Current(); no view keeps a plan of its own.
//
// Every plan the session meets is kept: the solve's, each improved one
// (taken or declined), each opened from a file. Choosing one as the current
// plan goes through the undo stack, as any later change of the plan by hand
// will, so the planner can step back. A change by hand makes a new plan of
// the session, «изменено вручную», priced anew for the brigades it touches
// and judged against the bound of the plan it came from. The tasks pinned
// to a brigade belong to the data: they are read from "pins.txt" beside it
// and written there whenever they change, and «Улучшить решение» keeps
// them. The document also knows which plan "result.txt" holds, for the `*`
// in the title and the question on closing.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <optional>
#include <string>
#include <vector>

#include "model/instance.h"
#include "output/plan.h"
#include "output/report.h"
#include "platform/files.h"

namespace brigades::ui {

struct SessionPlan {
  Plan plan;                // judged when the data allows it
  std::string judge_error;  // why it could not be judged; empty when it was
  QDateTime time;           // when it joined the session
  QString source;           // the file a plan was opened from
  bool declined = false;    // an improved plan the planner did not take
};

// Where a plan of the session comes from, as the list «Решения» says it.
QString OriginText(const SessionPlan& entry);

class PlanDocument : public QObject {
  Q_OBJECT

 public:
  // `files` is where "result.txt" is written; it must outlive the document.
  explicit PlanDocument(FileSystem& files, QObject* parent = nullptr);

  // New data: the plans of the old are forgotten, and there is no current
  // plan. The pins stay only when the data is the same.
  void Reset(Instance instance = {});
  const Instance& Data() const { return instance_; }

  // The plan of a solve, which is now the current one; `in_report` when the
  // solve wrote it to "result.txt".
  void AddSolved(const Plan& plan, bool in_report);
  // Another plan of the same data joins the list; the current one stays.
  // Returns its index.
  int Add(const Plan& plan, const QString& source = {});
  // The current plan's value is replaced by one of the same assignment (a
  // search that proved it optimal says so).
  void Refine(const Plan& plan);
  void SetDeclined(int index, bool declined);

  int Count() const { return static_cast<int>(plans_.size()); }
  const SessionPlan& At(int index) const { return plans_[static_cast<std::size_t>(index)]; }
  int CurrentIndex() const { return current_; }
  // The current plan, or nullptr before the first solve of the data.
  const Plan* Current() const;
  const SessionPlan* CurrentEntry() const;

  // Makes plan `index` the current one, as a step of the undo stack.
  void Choose(int index);

  // A change by hand of the current plan, as a step of the undo stack named
  // `step`: the edited plan joins the list and becomes the current one.
  // Returns why it cannot be made (a pinned task would move), else empty.
  // Moves of a task to its own brigade change nothing and make no step.
  QString Edit(const std::vector<TaskMove>& moves, const QString& step);

  // Per task the brigade it is pinned to (from 0), -1 when free; empty when
  // nothing is pinned.
  const std::vector<int>& Pins() const { return pins_; }
  bool IsPinned(int task) const;
  // Replaces the pins, as a step of the undo stack named `step`; the step
  // and its undoing write "pins.txt". Returns why the file could not be
  // written (the pins are then as they were), else empty.
  QString SetPins(std::vector<int> pins, const QString& step);
  // Reads "pins.txt" for the data; the messages of the lines not applied
  // (none applied then), empty when it read well or there is no file.
  QString LoadPins();
  QUndoStack& History() { return history_; }

  // "result.txt" holds the current plan (or there is none).
  bool CurrentIsSaved() const { return current_ < 0 || current_ == saved_; }
  // Writes the current plan to "result.txt"; kWritten, or why not.
  Status SaveReport();
  // Writes plan `index` to "result.txt" and makes it the current one; the
  // current plan stays when the report is not written.
  Status TakeAndSave(int index);

  // The plan the current one is compared with (the plan window marks the
  // brigades whose tasks differ); -1 for none.
  void SetCompared(int index);
  int ComparedIndex() const { return compared_; }

 signals:
  // The current plan is another one, or its figures changed.
  void CurrentChanged();
  void PinsChanged();
  // A plan joined the list, or the list was emptied.
  void PlansChanged();
  // Whether "result.txt" holds the current plan may have changed.
  void SavedChanged();
  void ComparedChanged();

 private:
  friend class ChoosePlanCommand;
  friend class PinsCommand;
  void SetCurrent(int index);
  bool WritePins(const std::vector<int>& pins);
  SessionPlan Entry(const Plan& plan) const;

  FileSystem& files_;
  Instance instance_;
  std::vector<SessionPlan> plans_;
  int current_ = -1;
  int saved_ = -1;  // the plan "result.txt" holds; -1: none of these
  int compared_ = -1;
  std::vector<int> pins_;
  QString pins_failure_;  // why the last write of "pins.txt" failed
  QUndoStack history_;
};

}  // namespace brigades::ui
