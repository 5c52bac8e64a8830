// The files, folders and links that "A" is asked to pack, gathered before a
// byte is written: every path named on the command line and everything
// under the folders among them, without following a link.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/platform/charset.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

enum class InputKind { File, Directory, Symlink };

// The folder that holds a path named on the command line, opened once by
// the walk: every entry under it is reached from here again, name by name.
struct InputRoot {
    UniqueFd fd;
    std::string path;  // for messages
};

struct InputEntry {
    std::string path;        // where it is on disk (the file system's bytes), for messages
    std::string name;        // the member name: UTF-8, '/' between folders
    InputKind kind = InputKind::File;
    struct stat st {};       // lstat, when the walk saw it
    std::string linkTarget;  // UTF-8, for a link
    // Where the walk found it: the names from `root` down to the entry's own.
    std::shared_ptr<const InputRoot> root;
    std::vector<std::string> components;
};

// A file that must never be packed: the archive being written.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};

struct InputList {
    std::vector<InputEntry> entries;    // in command-line order, each folder before what it holds
    std::vector<std::string> failures;  // one sentence per path that cannot be packed
    std::vector<std::string> notes;     // things left out on purpose
};

// Walks `paths` (the caller's character set) through open folders, following
// no link below a path named. Each path is stored relative to its own parent
// folder. Folder contents come in name order. Anything
// that is not a file, folder or link is left out with a note when found
// inside a folder, and is a failure when named directly; so is a path that
// is missing or cannot be read. `archive` is skipped with a note wherever it
// appears. When two paths give the same member name, the later one is kept.
InputList CollectInputs(const std::vector<std::string> &paths, const std::optional<FileIdentity> &archive,
                        LocaleText &locale);

// Opens the file `entry` for reading as the walk saw it: from its root, one
// name at a time, following no link on the way or at the end, without
// waiting on a pipe or a device; and only when it is still the same regular
// file (device and inode). Anything else in its place (a folder swapped for a
// link, a FIFO, another file) is an IoError that says so, with `shown` as
// its name.
UniqueFd OpenInputFile(const InputEntry &entry, const std::string &shown);

// A name from the file system as UTF-8: read in the locale's character set
// when it is valid there, else as UTF-8 when it is that; nothing when it is
// neither.
std::optional<std::string> FileNameText(const std::string &bytes, LocaleText &locale);

// A file-system path for messages: readable text whatever its bytes.
std::string DisplayPath(const std::string &bytes, LocaleText &locale);

}  // namespace unlha32
