#include "maze/maze_window.h"

HDC mazeBuffer = nullptr;
RECT mazeSquare = {0, 0, 0, 0};
