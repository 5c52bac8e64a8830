// What the user can set for the library's commands, each with its default.
// The settings file (settings_file.h) keeps them between runs; "L", "E" and
// "A" read them once per call, whoever calls them.
#pragma once

#include <optional>
#include <string_view>

#include "unlha32/codec/encode/encoder.h"
#include "unlha32/codec/methods.h"
#include "unlha32/format/name_charset.h"

namespace unlha32 {

// The charset of member names in archives that "A" writes.
enum class NewNameCharset {
    // Shift-JIS (with the MS-DOS OS ID) for each name that has a Shift-JIS
    // form, UTF-8 for the others: what every common LHA reader expects.
    ShiftJisWhereItFits,
    // UTF-8 with the Unix OS ID for every name.
    Utf8,
};

// The charset of the member names of the archives read, where a header does
// not name its code page.
enum class ArchiveNameCharset {
    Auto,      // from the writer's system and the bytes: UTF-8, EUC-JP or Shift-JIS
    ShiftJis,
    Utf8,
    EucJp,     // Unix tools before UTF-8
};

// The charset `setting` reads such names in; nothing for the guess.
inline std::optional<NameCharset> AssumedNameCharset(ArchiveNameCharset setting) {
    switch (setting) {
        case ArchiveNameCharset::ShiftJis: return NameCharset{NameCharset::ShiftJis};
        case ArchiveNameCharset::Utf8: return NameCharset{NameCharset::Utf8};
        case ArchiveNameCharset::EucJp: return NameCharset{NameCharset::EucJp};
        case ArchiveNameCharset::Auto: break;
    }
    return std::nullopt;
}

// What "E" does when the file it would write exists already.
enum class ExistingFileAction {
    Ask,               // asks the user (keeps the file when nobody can be asked)
    Overwrite,         // replaces it
    Skip,              // keeps it
    OverwriteIfNewer,  // replaces it only when the member's time is later
};

struct LibrarySettings {
    Method method = Method::Lh5;  // how "A" packs a new member; -lh5-: read by every LHA tool
    int headerLevel = 2;                  // 0, 1 or 2; level 2 holds long names
    NewNameCharset nameCharset = NewNameCharset::ShiftJisWhereItFits;
    ExistingFileAction existingFiles = ExistingFileAction::Ask;
    // true: the archive's folders are made under the target; false: every
    // file goes straight into the target folder.
    bool keepFolders = true;
    // How hard "A" tries: Best parses each block for the least bits, in a
    // few times the time.
    Compression compression = Compression::Default;
    // The charset of names in the archives read, where no header says.
    ArchiveNameCharset archiveNames = ArchiveNameCharset::Auto;

    friend bool operator==(const LibrarySettings &, const LibrarySettings &) = default;
};

}  // namespace unlha32
