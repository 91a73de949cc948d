// The views and exports of a plan that the plan window offers, in one list:
// a new view or export is added here and in its own file, nothing else.
//
// A view is a window over the plan document (it connects to the document's
// signals and draws Current()); an export turns a plan into the bytes of a
// file, which the window writes whole or not at all.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "model/instance.h"
#include "output/plan.h"

class QWidget;

namespace brigades::ui {

class PlanDocument;

struct PlanView {
  QString title;  // its entry in the menu «Виды»
  // A new top-level window over `document`, owned by `parent`.
  std::function<QWidget*(PlanDocument& document, QWidget* parent)> create;
};

struct PlanExport {
  QString title;   // the file type the save dialog offers, "Отчёт (*.txt)"
  QString suffix;  // added to a name given without one
  std::function<std::string(const Plan& plan, const Instance& instance)> bytes;
};

const std::vector<PlanView>& PlanViews();
const std::vector<PlanExport>& PlanExports();

}  // namespace brigades::ui
