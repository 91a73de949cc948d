#include "support/fake_window.h"

namespace brigades::testing {

std::vector<std::string> FakeGrid::Row(int row) const {
  std::vector<std::string> texts;
  for (int col = 0; col < Model().ColCount(); ++col) texts.push_back(Model().Cell(col, row));
  return texts;
}

}  // namespace brigades::testing
