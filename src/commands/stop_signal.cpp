#include "commands/stop_signal.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> signalReceived{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may not take a lock");

void handleSignal(int /*signal*/) {
  signalReceived.store(true);
}

}  // namespace

void StopSignal::install() {
  std::signal(SIGINT, handleSignal);
  std::signal(SIGTERM, handleSignal);
  // Ctrl-C also ends a `tee` that reads the log, and the next log line would end us with files still unwritten.
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignal::received() {
  return signalReceived.load();
}
