#include "support/fake_window.h"

namespace brigades::testing {

std::vector<std::string> FakeGrid::Row(int row) const {
  std::vector<std::string> texts;
  for (int col = 0; col < model.ColCount(); ++col) texts.push_back(model.Cell(col, row));
  return texts;
}

}  // namespace brigades::testing
