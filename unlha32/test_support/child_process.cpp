/*
 * Runs test work in a forked child and carries its text back through a pipe, optionally after the
 * child drops root to a fixed unprivileged uid and gid. The parent reads all output before it
 * waits, so a child that writes more than a pipe holds is not left blocked. OpenToEveryone loosens
 * a scene's permissions so that a child which dropped root can still reach the scene.
 */
#include "unlha32/test_support/child_process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace unlha32::test {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

CommandResult InChild(const std::function<CommandResult()> &body, bool asOrdinaryUser) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group is set first, because after setuid drops root the process may no longer change
        // its group. Exit status 99 marks a failed drop.
        if (asOrdinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
        const CommandResult outcome = body();
        const std::string &text = outcome.output;
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        _exit(outcome.result == 0 ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return {-1, "child died: " + text};
    return {WEXITSTATUS(status), text};
}

void OpenToEveryone(const Scene &scene) {
    for (const auto &entry : fs::recursive_directory_iterator(scene.Base()))
        if (!entry.is_symlink()) chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
    chmod(scene.Base().c_str(), 0777);
}

}  // namespace unlha32::test
