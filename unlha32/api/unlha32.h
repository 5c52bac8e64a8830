/* The C interface of the archiver library libunlha32 (libunlha32.so.1).
 *
 * A program links it (pkg-config --cflags --libs unlha32) and calls the
 * functions below, or loads it at run time by its SONAME, "libunlha32.so.1",
 * and looks them up by name; the UNLHA32_*_FUNCTION types are their
 * signatures for dlsym. The header is plain C (C99 and later, and C++).
 *
 * What this header promises holds for every 1.x library: functions,
 * structures and result codes keep their names, meanings and values; new
 * ones may come, and a structure may grow at its end (its first field says
 * how big it is). A program built against 1.x runs with any later 1.x.
 *
 * Text: every text argument and every text the library writes is in the
 * character set of the calling process's locale (LC_CTYPE), the "ANSI code
 * page" of the caller: UTF-8 on most desktops, Shift-JIS (CP932) under a
 * Shift-JIS locale. Member names that have no form there are shown with '?'.
 * The structures (UnlhaMember, UnlhaProgress) carry UTF-8 instead, as their
 * fields say.
 *
 * Threading: the functions may be called from any thread, and from several
 * threads at once with different buffers. A command may run work on threads
 * of its own, which have all ended when it returns. A call that asks the
 * user (the overwrite question, the settings dialog) does so on the calling
 * thread, and only where that thread is a Qt Widgets program's GUI thread
 * with a display; elsewhere nothing waits for a person.
 *
 * What the library does to the process besides its work:
 *   - It never installs a signal handler. Ctrl+C ends a program that has
 *     none of its own; a program that wants a command stopped the safe way
 *     runs it with a job (UnlhaRun) and cancels the job from its handler.
 *   - Unlha and UnlhaRun without a progress callback show a long "E" or "A"
 *     as one line on standard error when that is a terminal (and no window
 *     shows it), cleared when the command ends.
 *   - UnlhaConfigDialog, in a program with a display that runs no Qt of
 *     its own, starts Qt for the dialog's length (the overwrite question and
 *     the progress window are shown only in programs that run Qt).
 *     Qt sets the process's locale from the environment when it starts
 *     (setlocale(LC_ALL, "")), and the library puts the caller's back when
 *     the dialog closes; another thread that reads the locale meanwhile sees
 *     the environment's. Programs that set their locale from the
 *     environment at start, as most do, see no change.
 */
#ifndef UNLHA32_API_UNLHA32_H
#define UNLHA32_API_UNLHA32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The functions the library exports. A program may define UNLHA32_EXPORT
 * itself before including this header (empty, or a linkage of its own). */
#ifndef UNLHA32_EXPORT
#if defined(__GNUC__) || defined(__clang__)
#define UNLHA32_EXPORT __attribute__((visibility("default")))
#else
#define UNLHA32_EXPORT
#endif
#endif

/* ---- The version ----------------------------------------------------------
 *
 * The version of the library this header belongs to; the project takes its
 * own version from these three lines. UnlhaVersionNumber gives the running
 * library's, to be compared with UNLHA32_VERSION_NUMBER: a program needs a
 * library of its major version and at least its minor. */
#define UNLHA32_VERSION_MAJOR 1
#define UNLHA32_VERSION_MINOR 0
#define UNLHA32_VERSION_PATCH 0
#define UNLHA32_VERSION_NUMBER \
    (UNLHA32_VERSION_MAJOR * 10000 + UNLHA32_VERSION_MINOR * 100 + UNLHA32_VERSION_PATCH)

UNLHA32_EXPORT uint32_t UnlhaVersionNumber(void);
typedef uint32_t (*UNLHA32_VERSION_NUMBER_FUNCTION)(void);

/* The native window id of the caller's window (an X11 window id), 0 for none. */
typedef uintptr_t UnlhaWindowHandle;

/* ---- Results --------------------------------------------------------------
 *
 * Every command returns one of these; its output says the same in words.
 * The values never change. */
#define UNLHA32_SUCCESS 0      /* everything asked for was done */
#define UNLHA32_FAILED 1       /* some members or files failed; the others were done */
#define UNLHA32_KEPT 2         /* done, but some members were left alone by the user's
                                  answer or by the settings (skip, keep, newer only):
                                  callers treat it as success */
#define UNLHA32_DAMAGED 3      /* the archive is damaged or cut short; what could be
                                  read was listed or extracted */
#define UNLHA32_CANNOT_OPEN 4  /* the archive cannot be opened, read or created */
#define UNLHA32_CANCELLED 5    /* the user or the calling program stopped the command;
                                  what was done so far stays */
#define UNLHA32_BAD_COMMAND 6  /* the command line makes no sense (unknown command,
                                  missing archive, unbalanced quote) */
#define UNLHA32_OUTPUT_TOO_SMALL 7  /* the command ran, but its output did not fit the
                                       buffer: see UnlhaLastOutput */

/* ---- Output ---------------------------------------------------------------
 *
 * Every command (Unlha, UnlhaRun, UnlhaListMembers) writes its words into
 * `output`: NUL-terminated text with CR LF line ends, never more than
 * `size` bytes with the terminator. Output that does not fit is cut after
 * the last whole character that fits, and the result is
 * UNLHA32_OUTPUT_TOO_SMALL: the command ran once and is not to be run again
 * for its words; UnlhaLastOutput gives the size needed, the whole text and
 * the command's own result. A null `output` or a `size` of 0 asks for no
 * output: nothing is written or kept, and the result is the command's own.
 *
 * After a result of UNLHA32_OUTPUT_TOO_SMALL, the library keeps that call's
 * whole output, and its result, for the calling thread until the thread's
 * next command or until it is taken whole by UnlhaLastOutput. `*needed`
 * (when `needed` is not null) receives the buffer size that the whole output
 * takes, terminator included. When `size` is at least that, the output is
 * written into `output`, released, and the command's own result (never
 * UNLHA32_OUTPUT_TOO_SMALL) is returned. Otherwise it stays kept, `output`
 * (when there is room) gets the empty text, and the result is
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

/* ---- Unlha: one command line ----------------------------------------------
 *
 * Command lines (words separated by blanks; a double quote keeps blanks in a
 * word and is dropped itself; inside quotes, two double quotes stand for
 * one that belongs to the word):
 *   L archive                       lists the members, as a table of text
 *   E archive [dir/] [names...]     extracts the named members (wildcards *
 *                                   and ? allowed), or all of them, into dir/
 *                                   or beside the archive
 *   A archive paths...              adds files and folders, creating the
 *                                   archive where it does not exist
 * The settings that the settings dialog edits apply from the next call on.
 *
 * `command` is read, never written. `owner` is the window that an overwrite
 * question and the progress window are shown over (0: centred on the
 * screen). */
UNLHA32_EXPORT int Unlha(UnlhaWindowHandle owner, const char *command, char *output, uint32_t size);
typedef int (*UNLHA32_UNLHA_FUNCTION)(UnlhaWindowHandle owner, const char *command, char *output, uint32_t size);

/* ---- Jobs: following a command, and stopping it ---------------------------
 *
 * A job is a handle that a program keeps beside a command it runs with
 * UnlhaRun: any thread may cancel it, and its progress callback follows the
 * work. */
typedef struct UnlhaJob UnlhaJob;

/* How far a command has come. */
typedef struct UnlhaProgress {
    uint32_t struct_size;  /* sizeof (UnlhaProgress) of the library that filled it */
    uint64_t done_bytes;   /* bytes of work done: members' data extracted or packed */
    uint64_t total_bytes;  /* the whole work, in the same bytes */
    const char *member;    /* UTF-8: the member in work, "" before the first */
} UnlhaProgress;

/* Called on the thread that runs the command: once as the work begins (with
 * done_bytes 0), then at most ten times a second while it goes on. A result
 * other than 0 stops the command as UnlhaJobCancel does. `progress` and its
 * text live until the callback returns. */
typedef int (*UNLHA32_PROGRESS_CALLBACK)(void *context, const UnlhaProgress *progress);

/* A new job; `progress` may be null. Null when memory runs out. */
UNLHA32_EXPORT UnlhaJob *UnlhaJobCreate(UNLHA32_PROGRESS_CALLBACK progress, void *context);
/* Asks the command that runs with the job to stop: it ends the member in
 * hand without leaving it half written, and returns UNLHA32_CANCELLED. May be
 * called from any thread and from a signal handler, before the command
 * starts too. A cancelled job stays cancelled. */
UNLHA32_EXPORT void UnlhaJobCancel(UnlhaJob *job);
/* Frees the job; not while a command runs with it. A null job is nothing. */
UNLHA32_EXPORT void UnlhaJobFree(UnlhaJob *job);

/* Unlha with a job: the same command lines, output and results. A job with a
 * progress callback gets the progress that Unlha would show in a window or
 * on the terminal, and nothing is shown. A null job runs as Unlha does. One
 * command at a time runs with a job. */
UNLHA32_EXPORT int UnlhaRun(UnlhaJob *job, UnlhaWindowHandle owner, const char *command, char *output,
                            uint32_t size);
typedef int (*UNLHA32_RUN_FUNCTION)(UnlhaJob *job, UnlhaWindowHandle owner, const char *command, char *output,
                                    uint32_t size);

/* ---- UnlhaListMembers: the members, one structure each --------------------
 *
 * What the "L" table shows as text, for a program: each member's header as
 * read, with its name exact. */
#define UNLHA32_MEMBER_FILE 0
#define UNLHA32_MEMBER_FOLDER 1
#define UNLHA32_MEMBER_LINK 2  /* a symbolic link: link_target says where to */

/* Which of the times a header stored (modified is always there). */
#define UNLHA32_TIME_CREATED 1u
#define UNLHA32_TIME_ACCESSED 2u
/* Times are 100-nanosecond steps since 1970-01-01 00:00:00 UTC (negative
 * before), exact to what the header stored: 2 seconds (MS-DOS time, level 0
 * and 1), 1 second (Unix time, level 2), 100 ns (Windows times). */

typedef struct UnlhaMember {
    uint32_t struct_size;           /* sizeof (UnlhaMember) of the library that filled it */
    const char *name;               /* UTF-8: the path as stored, '/' between folders, no '/'
                                       at either end; nothing is replaced by what is shown in
                                       the table. Bytes that the charset does not read are
                                       "\xNN" (and a "\" that would read as such "\x5C") */
    const unsigned char *raw_name;  /* the path's bytes as stored, separators made '/' */
    uint32_t raw_name_size;
    const char *name_charset;       /* what the bytes were read as: "CP932", "UTF-8",
                                       "EUC-JP", "ISO-8859-1" or "CP<code page>" */
    int type;                       /* UNLHA32_MEMBER_FILE, _FOLDER or _LINK */
    const char *link_target;        /* UTF-8, for a link; else null */
    uint64_t original_size;
    uint64_t packed_size;
    char method[8];                 /* the method ID as stored, NUL-terminated ("-lh5-");
                                       LHARK's -lh7- is "-lk7-", as in the table */
    int64_t modified;
    int64_t created;                /* when times_stored says so, else 0 */
    int64_t accessed;               /* likewise */
    uint32_t times_stored;          /* UNLHA32_TIME_ flags */
    uint32_t mode;                  /* Unix st_mode bits, type included; 0 when not stored */
    uint32_t msdos_attributes;      /* MS-DOS attribute bits */
    uint16_t crc;                   /* CRC-16 of the original data, as stored */
    uint8_t crc_stored;             /* 0: an early level-0 header with no CRC field */
    uint8_t crc_checked;            /* 1: the data was decoded and its length and CRC
                                       matched (UNLHA32_LIST_CHECK_DATA); else 0 */
    int header_level;               /* 0 to 3 */
    int os_id;                      /* the OS ID byte ('M', 'U', 'w', ...); 0 when none */
    uint64_t header_offset;         /* where the member's header starts in the file */
    const char *damage;             /* UTF-8, in words: damage read past just before this
                                       member (a header that could not be trusted, bytes
                                       skipped), and with UNLHA32_LIST_CHECK_DATA what is
                                       wrong with its data; null when there was none */
} UnlhaMember;

/* Flags of UnlhaListMembers. */
#define UNLHA32_LIST_CHECK_DATA 1u  /* decode each file's data and check its length and CRC:
                                       the archive is read whole */

/* Called once for each member, in archive order. `member` and its texts live
 * until the callback returns. A result other than 0 stops the walk, and
 * UnlhaListMembers returns UNLHA32_CANCELLED. */
typedef int (*UNLHA32_MEMBER_CALLBACK)(void *context, const UnlhaMember *member);

/* Walks the archive `archive` (a path in the caller's charset); `flags` is
 * 0 or UNLHA32_LIST_CHECK_DATA. The output gets what the table's end says
 * beyond the rows: notes, damage read past, data that failed its check, the
 * error that ended the walk. Results as for "L": UNLHA32_SUCCESS,
 * UNLHA32_DAMAGED (the members that could be read were given, the output
 * says what was not, or what failed its check), UNLHA32_CANNOT_OPEN,
 * UNLHA32_CANCELLED; or UNLHA32_BAD_COMMAND for a null archive or callback,
 * or a flag this library does not know. */
UNLHA32_EXPORT int UnlhaListMembers(const char *archive, uint32_t flags, UNLHA32_MEMBER_CALLBACK callback,
                                    void *context, char *output, uint32_t size);
typedef int (*UNLHA32_LIST_MEMBERS_FUNCTION)(const char *archive, uint32_t flags, UNLHA32_MEMBER_CALLBACK callback,
                                             void *context, char *output, uint32_t size);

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

UNLHA32_EXPORT int UnlhaConfigDialog(UnlhaWindowHandle owner, char *options, int32_t mode);
typedef int (*UNLHA32_CONFIG_DIALOG_FUNCTION)(UnlhaWindowHandle owner, char *options, int32_t mode);

/* ---- UnlhaGetVersion ------------------------------------------------------
 * The library's major and minor version times 100 (1.23 is 123). */
UNLHA32_EXPORT int16_t UnlhaGetVersion(void);
typedef int16_t (*UNLHA32_GET_VERSION_FUNCTION)(void);

#ifdef __cplusplus
}
#endif

#endif
