// Carving a random perfect maze into a freshly set-up grid.
#pragma once

// Direction codes, in the order in which directions are always tried. Up is towards row 0.
#define DIR_UP 0
#define DIR_DOWN 1
#define DIR_RIGHT 2
#define DIR_LEFT 3

// Seeds the runtime's generator with the tick count, carves the passages by a depth-first
// walk, opens an entrance in the bottom row and an exit in the top row and puts the player on
// the entrance. ResetGrid must have set the grid up just before.
void GenerateMaze(void);
