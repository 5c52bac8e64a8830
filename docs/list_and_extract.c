/* list_and_extract: a program built on libunlha32, in C99.
 *
 *   cc -std=c99 -pthread list_and_extract.c $(pkg-config --cflags --libs unlha32)
 *
 *   list_and_extract list ARCHIVE
 *       one line per member, its data checked: name (UTF-8, exact), size,
 *       method, the charset the name was stored in, whether the CRC was
 *       checked, and "damage: ..." where the walk read past damage just
 *       before it or its data failed the check
 *   list_and_extract extract ARCHIVE MEMBER FOLDER/
 *       extracts one member into FOLDER/, following its progress
 *   list_and_extract cancel ARCHIVE FOLDER/
 *       extracts everything, and cancels from a second thread as soon as the
 *       work has begun: the library ends the member in hand without leaving
 *       it half written
 *   list_and_extract table ARCHIVE
 *       the "L" table through a buffer too small for it: the size needed is
 *       learned afterwards, without running the command again
 *
 * Run it in a UTF-8 locale: command lines and output use the locale's
 * charset; the structured list's names are UTF-8 always.
 */
#define _POSIX_C_SOURCE 200809L

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <locale.h>

#include <unlha32.h>

static int print_member(void *context, const UnlhaMember *member) {
    (void)context;
    printf("%s\t%llu\t%s\t%s\t%s", member->name, (unsigned long long)member->original_size, member->method,
           member->name_charset, member->crc_checked ? "CRC ok" : "-");
    if (member->type == UNLHA32_MEMBER_LINK) printf("\t-> %s", member->link_target);
    if (member->damage != NULL) printf("\tdamage: %s", member->damage);
    printf("\n");
    return 0; /* go on */
}

/* A command line word in double quotes, with its own quotes doubled. */
static void append_quoted(char *line, size_t size, const char *word) {
    size_t n = strlen(line);
    if (n + 1 < size) line[n++] = '"';
    for (; *word != '\0' && n + 2 < size; ++word) {
        if (*word == '"') line[n++] = '"';
        line[n++] = *word;
    }
    if (n + 1 < size) line[n++] = '"';
    line[n < size ? n : size - 1] = '\0';
}

static int show_progress(void *context, const UnlhaProgress *progress) {
    (void)context;
    fprintf(stderr, "progress: %llu of %llu bytes\n", (unsigned long long)progress->done_bytes,
            (unsigned long long)progress->total_bytes);
    return 0; /* go on */
}

/* The cancelling thread waits until the work has begun. The first progress
 * report comes as the work begins; it waits here until the job is
 * cancelled, so that the example shows a cancel every time. */
struct handshake {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    int begun;
    int cancelled;
    UnlhaJob *job;
};

static int wait_for_cancel(void *context, const UnlhaProgress *progress) {
    struct handshake *h = context;
    (void)progress;
    pthread_mutex_lock(&h->mutex);
    h->begun = 1;
    pthread_cond_broadcast(&h->changed);
    while (!h->cancelled) pthread_cond_wait(&h->changed, &h->mutex);
    pthread_mutex_unlock(&h->mutex);
    return 0;
}

static void *cancel_when_begun(void *context) {
    struct handshake *h = context;
    pthread_mutex_lock(&h->mutex);
    while (!h->begun) pthread_cond_wait(&h->changed, &h->mutex);
    UnlhaJobCancel(h->job);
    h->cancelled = 1;
    pthread_cond_broadcast(&h->changed);
    pthread_mutex_unlock(&h->mutex);
    return NULL;
}

static int run(UnlhaJob *job, const char *command) {
    char output[4096];
    int result = UnlhaRun(job, 0, command, output, sizeof output);
    if (result == UNLHA32_OUTPUT_TOO_SMALL) {
        uint32_t needed = 0;
        char *whole;
        UnlhaLastOutput(NULL, 0, &needed);
        whole = malloc(needed);
        if (whole == NULL) return UNLHA32_FAILED;
        result = UnlhaLastOutput(whole, needed, &needed);
        fputs(whole, stdout);
        free(whole);
    } else {
        fputs(output, stdout);
    }
    return result;
}

static int list(const char *archive) {
    char output[4096];
    int result = UnlhaListMembers(archive, UNLHA32_LIST_CHECK_DATA, print_member, NULL, output, sizeof output);
    fputs(output, stderr);
    return result;
}

static int extract(const char *archive, const char *member, const char *folder) {
    char command[8192] = "E ";
    UnlhaJob *job = UnlhaJobCreate(show_progress, NULL);
    int result;
    append_quoted(command, sizeof command, archive);
    strcat(command, " ");
    append_quoted(command, sizeof command, folder);
    strcat(command, " ");
    append_quoted(command, sizeof command, member);
    result = run(job, command);
    UnlhaJobFree(job);
    return result;
}

static int extract_and_cancel(const char *archive, const char *folder) {
    char command[8192] = "E ";
    struct handshake h;
    pthread_t canceller;
    int result;
    pthread_mutex_init(&h.mutex, NULL);
    pthread_cond_init(&h.changed, NULL);
    h.begun = 0;
    h.cancelled = 0;
    h.job = UnlhaJobCreate(wait_for_cancel, &h);
    append_quoted(command, sizeof command, archive);
    strcat(command, " ");
    append_quoted(command, sizeof command, folder);
    pthread_create(&canceller, NULL, cancel_when_begun, &h);
    result = run(h.job, command);
    pthread_join(canceller, NULL);
    UnlhaJobFree(h.job);
    printf("result: %d (%s)\n", result, result == UNLHA32_CANCELLED ? "cancelled" : "not cancelled");
    return result;
}

static int table(const char *archive) {
    char command[8192] = "L ";
    char small[16];
    uint32_t needed = 0;
    char *whole;
    int result;
    append_quoted(command, sizeof command, archive);
    result = Unlha(0, command, small, sizeof small);
    if (result != UNLHA32_OUTPUT_TOO_SMALL) {
        fputs(small, stdout);
        return result;
    }
    UnlhaLastOutput(NULL, 0, &needed);
    printf("needed: %lu bytes\n", (unsigned long)needed);
    whole = malloc(needed);
    if (whole == NULL) return UNLHA32_FAILED;
    result = UnlhaLastOutput(whole, needed, &needed);
    fputs(whole, stdout);
    free(whole);
    return result;
}

int main(int argc, char **argv) {
    setlocale(LC_ALL, "");
    if (UnlhaVersionNumber() / 10000 != UNLHA32_VERSION_MAJOR || UnlhaVersionNumber() < (uint32_t)UNLHA32_VERSION_NUMBER) {
        fprintf(stderr, "libunlha32 %lu is older than this program's %d\n", (unsigned long)UnlhaVersionNumber(),
                UNLHA32_VERSION_NUMBER);
        return 1;
    }
    if (argc == 3 && strcmp(argv[1], "list") == 0) return list(argv[2]);
    if (argc == 5 && strcmp(argv[1], "extract") == 0) return extract(argv[2], argv[3], argv[4]);
    if (argc == 4 && strcmp(argv[1], "cancel") == 0) return extract_and_cancel(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "table") == 0) return table(argv[2]);
    fprintf(stderr, "usage: %s list ARCHIVE | extract ARCHIVE MEMBER FOLDER/ | cancel ARCHIVE FOLDER/ | table ARCHIVE\n",
            argv[0]);
    return UNLHA32_BAD_COMMAND;
}
