// The game's module-level state in a test program that runs the game more than once.
#pragma once

namespace zorvat {

// Puts every module-level variable of the game (its windows, paused, the grid, the settings, the
// file-local state of each screen) back as a new process of the program has it, so that a
// program started after another, in the same test process, starts as the program does on the
// device. Call it only while no program runs.
void RestoreGameState();

}  // namespace zorvat
