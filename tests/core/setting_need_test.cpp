/*
 * Checks that a setting asking for more memory or threads than the machine has is refused by name.
 * The limits of a made-up small machine keep the first test independent of the computer it runs
 * on.
 */
#include "core/setting_need.h"

#include <gmock/gmock.h>

#include "support/errors.h"

namespace {

constexpr uint64_t GIB = uint64_t{1} << 30;
constexpr MachineLimits SMALL_MACHINE = {.memoryBytes = 4 * GIB, .maxThreads = 100};

TEST(SettingNeed, FailsNamingTheSettingAndWhatIsLacking) {
  // An empty error stands for no exception: a need equal to the limits still fits. One byte over 4
  // GiB is refused although both amounts print as 4.0, and when memory and threads both fall
  // short, memory is the one reported.
  const struct {
    SettingNeed need;
    std::string error;
  } cases[] = {
      {{"a = 1", 4 * GIB, 100}, ""},
      {{"a = 2", 4 * GIB + 1, 0}, "a = 2 needs 4.0 GiB of memory, but this machine has 4.0 GiB"},
      {{"b = 3", 64 * GIB, 101}, "b = 3 needs 64.0 GiB of memory, but this machine has 4.0 GiB"},
      {{"c = 4", 0, 101}, "c = 4 needs 101 threads, but this system allows at most 100"},
  };
  for (const auto& testCase : cases) {
    const std::string expected = testCase.error.empty() ? "(nothing was thrown)" : testCase.error;
    EXPECT_EQ(errorOf([&] { requireMachineFits(testCase.need, SMALL_MACHINE); }), expected) << testCase.need.setting;
  }
}

TEST(SettingNeed, ThisMachineHasSomeMemoryAndThreads) {
  const MachineLimits limits = MachineLimits::ofThisMachine();
  EXPECT_GT(limits.memoryBytes, 64 << 20);
  EXPECT_GT(limits.maxThreads, 16);
  EXPECT_NO_THROW(requireMachineFits({.setting = "x", .memoryBytes = 1 << 20, .threads = 1}));
}

}  // namespace
