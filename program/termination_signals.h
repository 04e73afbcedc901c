// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the game as Game > Exit
// does.
#pragma once

namespace tovi {

// From now on these signals close every window, as the player would, and end the event loop with
// 0. The handler only writes a byte into a pipe that the event loop watches. A signal the start
// found ignored (nohup) stays ignored.
void EndOnTerminationSignals();

}  // namespace tovi
