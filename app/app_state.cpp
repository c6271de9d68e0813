#include "app/app.h"

HWND mazeWindow = nullptr;
int paused = 0;
