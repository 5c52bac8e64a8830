// The C interface of the archiver library libunlha32.so, as programs load it.
#ifndef UNLHA32_API_UNLHA32_H
#define UNLHA32_API_UNLHA32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The native window id of the caller's window, 0 for none.
typedef uintptr_t WindowHandle;

#define UNLHA32_EXPORT __attribute__((visibility("default")))

// Runs one command line ("L archive", "E archive [dir/] [names]",
// "A archive paths..."). Writes NUL-terminated text in the locale's character
// set into `output`, never more than `size` bytes with the terminator.
// Returns 0 on success, non-zero on failure (the output says why).
UNLHA32_EXPORT int Unlha(WindowHandle owner, char *command, char *output, uint32_t size);

// Shows the library's settings dialog over `owner` and returns when the user
// closes it. An empty `options` buffer gets nothing written into it.
UNLHA32_EXPORT int UnlhaConfigDialog(WindowHandle owner, char *options, int32_t mode);

// The library's version times 100.
UNLHA32_EXPORT int16_t UnlhaGetVersion(void);

#ifdef __cplusplus
}
#endif

#endif
