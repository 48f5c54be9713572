#pragma once

#include <string>

#include "core/errors.h"

// The message of the Error that the action throws, so that a test can compare it whole.
template <typename Error = StringError, typename Action>
std::string errorOf(Action action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(nothing was thrown)";
}
