#pragma once

#include <functional>
#include <vector>

// A cumulative distribution, tabulated at evenly spaced points and taken to be 0 at the first and 1 at the last.
class DistributionTable {
 public:
  DistributionTable(const std::function<double(double)>& cdf, double minZ, double maxZ, int size);

  // Linear between the points. 0 for NaN.
  double getCdf(double z) const {
    const double place = (z - minZ_) * lastIdx_ / (maxZ_ - minZ_);
    if (!(place > 0)) return 0.0;
    if (place >= lastIdx_) return 1.0;
    const int idx = static_cast<int>(place);
    return cdfTable_[idx] + (cdfTable_[idx + 1] - cdfTable_[idx]) * (place - idx);
  }

 private:
  double minZ_;
  double maxZ_;
  int lastIdx_;
  std::vector<double> cdfTable_;
};
