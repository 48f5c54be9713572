/*
 * Checks that search settings given in a query reach the parsed parameters, and that values out of
 * range are refused with a message that names the range.
 */
#include "commands/analysis/analysis_query.h"

#include <gtest/gtest.h>

#include "commands/analysis/query_field.h"
#include "support/test_evaluator.h"

namespace {

// The query fields that change a search setting apply it as the setting's row says, within the row's range.
TEST(AnalysisQuery, SearchFieldsChangeTheirSettingsWithinTheirRanges) {
  const auto evaluator = TestEvaluator::withoutNetwork();
  const ConfigParser cfg;
  QueryDefaults defaults;
  defaults.params.search.rootPolicyTemperatureEarly = 3.0;
  const QueryContext context{.defaults = defaults, .cfg = cfg, .nnEval = *evaluator, .warn = {}};
  // The text is spliced in before the closing brace, so it must be empty or start with a comma.
  const auto parse = [&](const std::string& fields) {
    return parseAnalysisQuery(
        nlohmann::json::parse(R"({"id":"a","boardXSize":9,"boardYSize":9,"rules":"chinese","moves":[])" + fields + "}"),
        context);
  };

  // The first two values are the tops of their ranges, which are inclusive.
  const SearchParams changed =
      parse(R"(,"maxVisits":1125899906842624,"rootFpuReductionMax":2,"rootPolicyTemperature":0.5)").params;
  EXPECT_EQ(changed.maxVisits, int64_t{1} << 50);
  EXPECT_EQ(changed.rootFpuReductionMax, 2.0);
  EXPECT_EQ(changed.rootPolicyTemperature, 0.5);
  // The query's temperature also replaces the early one, whose default of 3.0 survives when the
  // field is absent.
  EXPECT_EQ(changed.rootPolicyTemperatureEarly, 0.5);
  EXPECT_EQ(parse("").params.rootPolicyTemperatureEarly, 3.0);

  const std::pair<const char*, const char*> wrong[] = {
      {R"(,"maxVisits":1125899906842625)", "Must be an integer from 1 to 2^50"},
      {R"(,"maxVisits":2.5)", "Must be an integer from 1 to 2^50"},
      {R"(,"rootFpuReductionMax":-0.1)", "Must be a number from 0.0 to 2.0"},
      {R"(,"rootPolicyTemperature":100.5)", "Must be a number from 0.01 to 100.0"},
  };
  for (const auto& [fields, message] : wrong) {
    try {
      parse(fields);
      // Reached only if the value was accepted; the failure does not end the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << fields;
    } catch (const FieldError& error) {
      EXPECT_EQ(error.message, message) << fields;
    }
  }
}

}  // namespace
