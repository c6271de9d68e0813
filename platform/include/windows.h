// The platform API that the game is written against.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"

// The platform C runtime's pseudo-random generator. Declared here, as the platform's own
// runtime does, so that the game need not include the host C library's stdlib.h.
extern "C" {
int rand(void) noexcept;
void srand(unsigned int seed) noexcept;
}
