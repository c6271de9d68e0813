// The stylus on the maze: taps and drags that edit the player's trail, and the restart.
#pragma once

#include <windows.h>

// x and y are points in the maze window's client pixels.
void OnMazeTap(int x, int y);
void OnMazeDrag(int x, int y);
// Clears the trail, puts the player back on the entrance (marked as trail) and repaints.
void RestartMaze(void);
