// Where an extraction can write: the archive's own folder when it takes new
// files; else (a CD-ROM, a read-only mount or share) a folder the user
// chooses.
#pragma once

#include <QString>

namespace tavnix {

// False when `folder` refuses this process new files (a read-only file
// system, even to root; a folder of another user). A folder that is not
// there is not refusing: whoever writes there creates it or says why.
bool FolderTakesNewFiles(const QString &folder);

struct FolderChoice {
    enum Kind {
        AsIs,       // the folder takes new files
        Chosen,     // it does not; the user chose `folder` instead
        Cancelled,  // it does not; the user chose none
        NoDisplay,  // it does not, and nobody can be asked
    };
    Kind kind = AsIs;
    QString folder;
};

// Asks for a folder to extract into, in Japanese, starting in the user's
// home; empty when the user chose none. `unwritable` is named in the title.
QString AskForExtractionFolder(const QString &unwritable);

// `folder` as it is when it takes new files; else the one the user chooses.
FolderChoice ExtractionFolderFor(const QString &folder);

// The message when nobody can be asked.
QString UnwritableFolderText(const QString &folder);

}  // namespace tavnix
