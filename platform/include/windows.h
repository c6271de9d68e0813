// The platform API that the game is written against.
#pragma once

#include "windef.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "winreg.h"

// The platform C runtime's pseudo-random generator. Declared here, as the platform's own
// runtime does, so that the game need not include the host C library's stdlib.h; noexcept
// exactly where that library declares them so (CE_LIBC_NOEXCEPT, found by the build), since the
// device's own sources see both declarations.
extern "C" {
int rand(void) CE_LIBC_NOEXCEPT;
void srand(unsigned int seed) CE_LIBC_NOEXCEPT;
}
