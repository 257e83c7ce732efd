// SPDX-License-Identifier: GPL-3.0-or-later
/* Orvoca automation library: synthetic keys, mouse clicks and window operations.
 * Texts are zero-terminated UTF-8. Coordinates are relative to the active window's top-left
 * corner (to the screen when no window is active). With no display every call does nothing
 * and the position functions return 0. */
#ifndef ORVOCA_CONTROL_H
#define ORVOCA_CONTROL_H

#if defined(_WIN32)
#define ORVOCA_CONTROL_API __declspec(dllexport)
#else
#define ORVOCA_CONTROL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Types the keys in the key syntax ("^c", "{ENTER}", "{LWINDOWN}d{LWINUP}") into the focused
 * window. */
ORVOCA_CONTROL_API void AUTOIT_Send(const char* keys);
/* The cursor position relative to the active window. */
ORVOCA_CONTROL_API int AUTOIT_MouseGetPosX(void);
ORVOCA_CONTROL_API int AUTOIT_MouseGetPosY(void);
/* Moves the cursor to (x, y) relative to the active window and clicks once. */
ORVOCA_CONTROL_API void AUTOIT_LeftClick(int x, int y);
ORVOCA_CONTROL_API void AUTOIT_RightClick(int x, int y);
/* 1: Caps Lock on, 0: off; sets the state outright. */
ORVOCA_CONTROL_API void AUTOIT_SetCapslockState(int on);
/* 1: the user's keyboard and mouse are ignored, 0: allowed again. */
ORVOCA_CONTROL_API void AUTOIT_BlockInput(int block);
/* Minimises every normal top-level window. */
ORVOCA_CONTROL_API void AUTOIT_WinMinimizeAll(void);
/* Window operations on the window whose whole title equals title; text is unused (empty). */
ORVOCA_CONTROL_API void AUTOIT_WinMaximize(const char* title, const char* text);
ORVOCA_CONTROL_API void AUTOIT_WinMinimize(const char* title, const char* text);
ORVOCA_CONTROL_API void AUTOIT_WinClose(const char* title, const char* text);
ORVOCA_CONTROL_API void AUTOIT_WinHide(const char* title, const char* text);
ORVOCA_CONTROL_API void AUTOIT_WinShow(const char* title, const char* text);
/* Writes the active window's title, at most 255 bytes cut at a character boundary, and a zero
 * byte into buffer, which holds at least 256 bytes. */
ORVOCA_CONTROL_API void AUTOIT_WinGetActiveTitle(char* buffer);
/* Beyond the 14 functions: the class of the active window (WM_CLASS, its class part, such as
 * "XTerm"), written the same way, so that a caller can paste with the keys that window takes.
 * Empty without an active window or class. */
ORVOCA_CONTROL_API void AUTOIT_WinGetActiveClass(char* buffer);

#ifdef __cplusplus
}
#endif

#endif
