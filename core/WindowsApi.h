#pragma once

// The Windows API as the project's files include it: without the min and max macros, which break
// the standard library's and the framework's functions of those names, and without the rarely
// used parts. Empty elsewhere.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
