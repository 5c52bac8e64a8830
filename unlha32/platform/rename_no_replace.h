// Putting an entry under a name only while the name is free.
#pragma once

namespace unlha32 {

// Renames `from` to `to` in the folder `folder`, failing with EEXIST when
// `to` exists: renameat2(RENAME_NOREPLACE) where the file system has it;
// where it lacks it (FUSE, sshfs, NFS, SMB), a hard link then unlink, which
// fails with EEXIST just as atomically; where it has no hard links either, a
// look just before an ordinary rename. Works for files and symbolic links
// alike (a link is linked, never followed). 0, or -1 with errno set.
int RenameNoReplace(int folder, const char *from, const char *to);

// Renames `from` to `to` in `folder`: replacing what is there when
// `replaceExisting`, else only while the name is free (RenameNoReplace).
int RenameInFolder(int folder, const char *from, const char *to, bool replaceExisting);

}  // namespace unlha32
