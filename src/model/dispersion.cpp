#include "model/dispersion.h"

#include <cstddef>

namespace brigades {

double DispersionOf(std::span<const double> relative_loads, std::span<double> squared_deviations) {
  const std::size_t n = relative_loads.size();
  double mean = 0;
  for (const double share : relative_loads) mean += share;
  mean /= static_cast<double>(n);
  double dispersion = 0;
  for (std::size_t b = 0; b < n; ++b) {
    const double deviation = relative_loads[b] - mean;
    const double squared = deviation * deviation;
    if (!squared_deviations.empty()) squared_deviations[b] = squared;
    dispersion += squared;
  }
  return dispersion / static_cast<double>(n);
}

}  // namespace brigades
