/*
 * Calls the given function only during construction, so that lookups merely interpolate.
 */
#include "search/distribution_table.h"

DistributionTable::DistributionTable(const std::function<double(double)>& cdf, double minZ, double maxZ, int size)
    : minZ_(minZ), maxZ_(maxZ), lastIdx_(size - 1), cdfTable_(size, 0.0) {
  // With size 5 over 0 to 4, this samples 1, 2 and 3.
  for (int i = 1; i < lastIdx_; i++) cdfTable_[i] = cdf(minZ + (maxZ - minZ) * i / lastIdx_);
  cdfTable_[lastIdx_] = 1.0;
}
