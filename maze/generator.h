// Carving a random perfect maze into a freshly set-up grid.
#pragma once

// Seeds the runtime's generator with the tick count, carves the passages by a depth-first
// walk, opens an entrance in the bottom row and an exit in the top row and puts the player on
// the entrance.
void GenerateMaze(void);
