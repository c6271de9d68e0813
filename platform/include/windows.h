// The platform API that the game is written against.
#pragma once

// The platform's windows.h brings the C library's stdlib.h with it (rand and srand, and exit),
// and so does this one: a name of the program that clashes with one of the C library's clashes
// here as it does there. The device's runtime defines rand and srand (platform/runtime/crt.cpp).
#include <stdlib.h>

#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"
