/*
 * Renames an entry within one folder, either replacing whatever is there or only while the target
 * name is free. The no-replace path tries renameat2, then a hard link plus unlink, then a look at
 * the name just before a plain rename.
 */
#include "unlha32/platform/rename_no_replace.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unlha32 {

int RenameNoReplace(int folder, const char *from, const char *to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the flag or call is unsupported; any other error, EEXIST included, is
    // final.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // linkat without AT_SYMLINK_FOLLOW links a symbolic link itself.
    if (::linkat(folder, from, folder, to, 0) == 0) {
        ::unlinkat(folder, from, 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return -1;
    struct stat st {};
    if (::fstatat(folder, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(folder, from, folder, to);
}

int RenameInFolder(int folder, const char *from, const char *to, bool replaceExisting) {
    return replaceExisting ? ::renameat(folder, from, folder, to) : RenameNoReplace(folder, from, to);
}

}  // namespace unlha32
