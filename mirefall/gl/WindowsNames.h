// On Windows the GL headers bring in <windows.h>, whose macros of the window system's names
// (MB_OK, WM_SIZE, LOWORD, MessageBox, ...) would replace this facade's own. It is taken in
// here first, once, and those macros dropped, so the facade's names mean the same everywhere.
#pragma once
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef MB_OK
#undef MB_YESNO
#undef MB_ICONQUESTION
#undef IDOK
#undef IDYES
#undef IDNO
#undef WM_CREATE
#undef WM_SIZE
#undef WM_PAINT
#undef WM_CLOSE
#undef WM_QUIT
#undef WM_KEYDOWN
#undef WM_KEYUP
#undef WM_TIMER
#undef LOWORD
#undef HIWORD
#undef MessageBox
#undef PeekMessage
#undef DispatchMessage
#undef SendMessage
#endif
