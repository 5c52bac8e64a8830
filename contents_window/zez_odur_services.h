// What the contents window asks of the rest of the program: the archiver
// runner, the library's settings dialog and version, and message boxes. The
// program passes the real ones (DefaultZezOdurServices); tests pass their own.
#pragma once

#include "archiver/run_archiver.h"
#include "platform/extraction_folder.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tavnix {

struct ZezOdurServices {
    // Runs one archiver command line (RunArchiver).
    std::function<ArchiverRun(const QString &command)> runArchiver;
    // The library's settings dialog over `owner` (UnlhaConfigDialog).
    std::function<int(std::uintptr_t owner, char *options, std::int32_t mode)> configDialog;
    // The library's version times 100 (UnlhaGetVersion).
    std::function<std::int16_t()> libraryVersion;
    // A message box with an OK button only, titled TAVNIX, and no icon.
    std::function<void(const QString &text)> showMessage;
    // Tells the user that an archive command failed, with the library's output.
    std::function<void(const ArchiverRun &run)> reportFailure;
    // Where extraction writes: the archive's folder, or one the user
    // chooses when that takes no new files (ExtractionFolderFor).
    std::function<FolderChoice(const QString &folder)> extractionFolder;
};

}  // namespace tavnix
