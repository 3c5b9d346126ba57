#pragma once
// The program: reads the command line, builds the Host from the real backends, loads the
// scene and runs its frame loop, in a window on the real clock or under the script
// runner with exactly 1/60 s per frame. A clean end saves the preference store.
namespace trivium {

// Returns the process's exit code: 0, 1 (a failed script or a scene that does not load)
// or 2 (bad options).
int RunApp(int argc, char** argv);

}  // namespace trivium
