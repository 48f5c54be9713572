/*
 * Keeps one process-wide flag that the handler of both signals sets and any thread may poll;
 * nothing clears it again.
 */
#include "commands/stop_signal.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> signalReceived{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may not take a lock");

// Does no more than store the flag, since very little else is allowed inside a signal handler.
void handleSignal(int /*signal*/) {
  signalReceived.store(true);
}

}  // namespace

void StopSignal::install() {
  std::signal(SIGINT, handleSignal);
  std::signal(SIGTERM, handleSignal);
}

bool StopSignal::received() {
  return signalReceived.load();
}
