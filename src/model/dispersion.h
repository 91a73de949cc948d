// The spread of the brigades' relative loads (load / working time), in one
// place for the search, the assessment and the exact search.
#pragma once

#include <span>

namespace brigades {

// The population variance of `relative_loads`, with its operations in one
// fixed order: the relative loads summed in brigade order and divided by N
// for their mean, then the squared deviations from the mean summed in
// brigade order and divided by N. Every figure of the same plan is thereby
// the same double, bit for bit: the summary's, the report's and the
// assessment's. `squared_deviations`, when not empty, receives each brigade's
// squared deviation.
// REQUIRES: relative_loads is not empty; squared_deviations is empty or as
// long as relative_loads.
double DispersionOf(std::span<const double> relative_loads,
                    std::span<double> squared_deviations = {});

}  // namespace brigades
