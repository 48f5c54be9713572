#pragma once

// Turns SIGINT and SIGTERM into a request to stop, which long-running subcommands poll so that they can finish their
// files.
namespace StopSignal {

// From now on the two signals no longer end the process.
void install();

// Whether either signal has arrived since `install`. Never goes back to false. Safe on any thread.
bool received();

}  // namespace StopSignal
