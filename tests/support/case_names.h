// Names of parameterised cases: the case's index and its printed form made
// into a test name, so that every name is readable, unique and the same in
// every build. The printed form comes from the case's PrintTo.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace brigades::testing {

// Letters and digits of `text` kept, every run of other bytes one '_', at
// most 48 characters, behind the index.
inline std::string ReadableCaseName(std::size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  bool gap = true;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep || !gap) name += keep ? c : '_';
    gap = !keep;
    if (name.size() >= 48) break;
  }
  if (name.size() > 1 && name.back() == '_') name.pop_back();
  return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P.
struct PrintedName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return ReadableCaseName(info.index, ::testing::PrintToString(info.param));
  }
};

}  // namespace brigades::testing
