// The drawing program's cases, drawn on the system's canvas (tests/conformance/canvas.h). Its
// RunProgram takes: <folder> [--seed <seed>] [--count <cases>] [--generated-only]
// and draws the chosen cases and the generated ones (from seed 1 unless told, 4000 of them unless
// told) into the folder.
#pragma once

#include "tests/conformance/canvas.h"
