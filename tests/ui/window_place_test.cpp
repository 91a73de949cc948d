// Where the window opens, for arrangements of screens no test machine has.
#include "ui/window_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/case_names.h"

namespace brigades::testing {
namespace {

const QSize kFrame(524, 334);
const QRect kSmall(0, 0, 1024, 768);
const QRect kWide(0, 0, 1920, 1080);
// A second screen to the right of the wide one, its panel taking the top 32 pixels.
const QRect kRight(1920, 32, 1280, 992);

struct PlaceCase {
  std::string name;
  std::optional<QRect> remembered;
  QList<QRect> screens;
  QRect under_mouse;
  QSize frame;
  QPoint expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlaceTest, Place) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(ui::WindowPlace(c.remembered, c.screens, c.under_mouse, c.frame), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlaceTest,
    ::testing::Values(PlaceCase{"first start centred on the small screen",
                                std::nullopt,
                                {kSmall},
                                kSmall,
                                kFrame,
                                {250, 217}},
                      PlaceCase{"first start centred on the wide screen",
                                std::nullopt,
                                {kWide},
                                kWide,
                                kFrame,
                                {698, 373}},
                      PlaceCase{"first start centred on the screen under the mouse",
                                std::nullopt,
                                {kWide, kRight},
                                kRight,
                                kFrame,
                                {2298, 361}},
                      PlaceCase{"remembered place that fits is kept",
                                QRect({525, 114}, kFrame),
                                {kWide},
                                kWide,
                                kFrame,
                                {525, 114}},
                      PlaceCase{"remembered place touching the corner is kept",
                                QRect({500, 434}, kFrame),
                                {kSmall},
                                kSmall,
                                kFrame,
                                {500, 434}},
                      PlaceCase{"remembered place cut off at the right",
                                QRect({525, 114}, kFrame),
                                {kSmall},
                                kSmall,
                                kFrame,
                                {250, 217}},
                      PlaceCase{"remembered place one pixel below the screen",
                                QRect({500, 435}, kFrame),
                                {kSmall},
                                kSmall,
                                kFrame,
                                {250, 217}},
                      PlaceCase{"remembered place on a screen since removed",
                                QRect({2100, 300}, kFrame),
                                {kWide},
                                kWide,
                                kFrame,
                                {698, 373}},
                      PlaceCase{"remembered place on the second screen",
                                QRect({2100, 300}, kFrame),
                                {kWide, kRight},
                                kWide,
                                kFrame,
                                {2100, 300}},
                      PlaceCase{"remembered place across two screens",
                                QRect({1700, 300}, kFrame),
                                {kWide, kRight},
                                kWide,
                                kFrame,
                                {698, 373}},
                      PlaceCase{"remembered place under a panel",
                                QRect({2100, 10}, kFrame),
                                {kWide, kRight},
                                kRight,
                                kFrame,
                                {2298, 361}},
                      PlaceCase{"remembered place that fits no more since the frame grew",
                                QRect({500, 400}, kFrame),
                                {kSmall},
                                kSmall,
                                QSize(524, 370),
                                {250, 199}},
                      PlaceCase{"window larger than the screen keeps its title on it",
                                std::nullopt,
                                {QRect(0, 0, 480, 320)},
                                QRect(0, 0, 480, 320),
                                kFrame,
                                {0, 0}},
                      PlaceCase{"no remembered size is no remembered place",
                                QRect(),
                                {kWide},
                                kWide,
                                kFrame,
                                {698, 373}}),
    PrintedName());

}  // namespace
}  // namespace brigades::testing
