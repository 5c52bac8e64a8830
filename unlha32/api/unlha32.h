/* The C interface of the archiver library libunlha32.so.
 *
 * Programs load the library at run time by name ("libunlha32.so") and look
 * up the functions below; the UNLHA32_*_FUNCTION types are their
 * signatures for dlsym. A program linked against the library calls them
 * directly.
 *
 * Text: every text argument and every text the library writes is in the
 * character set of the calling process's locale (LC_CTYPE), the "ANSI code
 * page" of the caller: UTF-8 on most desktops, Shift-JIS (CP932) under a
 * Shift-JIS locale. Member names that have no form there are shown with '?'.
 *
 * Threading: the functions may be called from any thread, and from several
 * threads at once with different buffers. Unlha may run work on threads of
 * its own, which have all ended when it returns. A call that asks the user
 * (the overwrite question, the settings dialog) does so on the calling
 * thread, and only where that thread is a Qt Widgets program's GUI thread
 * with a display; elsewhere nothing waits for a person.
 */
#ifndef UNLHA32_API_UNLHA32_H
#define UNLHA32_API_UNLHA32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The native window id of the caller's window (an X11 window id), 0 for none. */
typedef uintptr_t WindowHandle;

#define UNLHA32_EXPORT __attribute__((visibility("default")))

/* ---- Unlha: one command line ----------------------------------------------
 *
 * Command lines (words separated by blanks; a double quote keeps blanks in a
 * word and is dropped itself; inside quotes, two double quotes stand for
 * one that belongs to the word):
 *   L archive                       lists the members
 *   E archive [dir/] [names...]     extracts the named members (wildcards *
 *                                   and ? allowed), or all of them, into dir/
 *                                   or beside the archive
 *   A archive paths...              adds files and folders, creating the
 *                                   archive where it does not exist
 * The settings that the settings dialog edits apply from the next call on.
 *
 * `command` is read, never written. `output` receives NUL-terminated text
 * with CR LF line ends, never more than `size` bytes with the terminator.
 * Output that does not fit is cut after the last whole character that fits,
 * and the result is UNLHA32_OUTPUT_TOO_SMALL: the command ran once and is
 * not to be run again for its words; UnlhaLastOutput (below) gives the size
 * needed, the whole text and the command's own result. A null `output` or a
 * `size` of 0 asks for no output: nothing is written or kept, and the result
 * is the command's own. `owner` is the window that an overwrite question is
 * shown over (0: centred on the screen).
 *
 * The result says how it went; the output says the same in words. */
#define UNLHA32_SUCCESS 0      /* everything asked for was done */
#define UNLHA32_FAILED 1       /* some members or files failed; the others were done */
#define UNLHA32_KEPT 2         /* done, but some members were left alone by the user's
                                  answer or by the settings (skip, keep, newer only):
                                  callers treat it as success */
#define UNLHA32_DAMAGED 3      /* the archive is damaged or cut short; what could be
                                  read was listed or extracted */
#define UNLHA32_CANNOT_OPEN 4  /* the archive cannot be opened, read or created */
#define UNLHA32_CANCELLED 5    /* the user cancelled; what was done so far stays */
#define UNLHA32_BAD_COMMAND 6  /* the command line makes no sense (unknown command,
                                  missing archive, unbalanced quote) */
#define UNLHA32_OUTPUT_TOO_SMALL 7  /* the command ran, but its output did not fit the
                                       buffer: see UnlhaLastOutput */

UNLHA32_EXPORT int Unlha(WindowHandle owner, char *command, char *output, uint32_t size);
typedef int (*UNLHA32_UNLHA_FUNCTION)(WindowHandle owner, char *command, char *output, uint32_t size);

/* ---- UnlhaLastOutput: the whole output of a call that did not fit --------
 *
 * After Unlha returned UNLHA32_OUTPUT_TOO_SMALL, the library keeps that
 * call's whole output, and its result, for the calling thread until the
 * thread's next call of Unlha or until it is taken whole here. `*needed`
 * (when `needed` is not null) receives the buffer size that the whole output
 * takes, terminator included. When `size` is at least that, the output is
 * written into `output`, released, and the command's own result (one of the
 * values above, never UNLHA32_OUTPUT_TOO_SMALL) is returned. Otherwise it stays
 * kept, `output` (when there is room) gets the empty text, and the result is
 * UNLHA32_OUTPUT_TOO_SMALL again. With nothing kept, `*needed` is 0, nothing
 * is written and the result is UNLHA32_BAD_COMMAND.
 *
 *     int result = Unlha(0, command, buffer, sizeof buffer);
 *     if (result == UNLHA32_OUTPUT_TOO_SMALL) {
 *         uint32_t needed = 0;
 *         UnlhaLastOutput(NULL, 0, &needed);
 *         char *whole = malloc(needed);
 *         result = UnlhaLastOutput(whole, needed, &needed);
 *     }
 */
UNLHA32_EXPORT int UnlhaLastOutput(char *output, uint32_t size, uint32_t *needed);
typedef int (*UNLHA32_LAST_OUTPUT_FUNCTION)(char *output, uint32_t size, uint32_t *needed);

/* ---- UnlhaConfigDialog: the settings dialog -------------------------------
 *
 * Shows the library's settings dialog, modal over `owner` (0: centred on the
 * screen), and returns when the user closes it; OK saves the settings,
 * Cancel drops the changes. `options` is never written (an empty buffer
 * stays empty). `mode` picks the page it opens on: */
#define UNLHA32_DIALOG_GENERAL 1  /* the general page (any other mode opens it too) */
#define UNLHA32_DIALOG_EXTRACT 2  /* extraction */
#define UNLHA32_DIALOG_PACK 3     /* packing */
/* Results: */
#define UNLHA32_DIALOG_CLOSED 0      /* closed by OK or Cancel */
#define UNLHA32_DIALOG_NO_DISPLAY 1  /* no display can be seen: nothing shown */
#define UNLHA32_DIALOG_FAILED 2      /* the dialog could not be shown (a build without Qt) */

UNLHA32_EXPORT int UnlhaConfigDialog(WindowHandle owner, char *options, int32_t mode);
typedef int (*UNLHA32_CONFIG_DIALOG_FUNCTION)(WindowHandle owner, char *options, int32_t mode);

/* ---- UnlhaGetVersion ------------------------------------------------------
 * The library's version times 100 (1.23 is 123). */
UNLHA32_EXPORT int16_t UnlhaGetVersion(void);
typedef int16_t (*UNLHA32_GET_VERSION_FUNCTION)(void);

#ifdef __cplusplus
}
#endif

#endif
