// The start-up form `tavnix`: never shown; its load handler is the program's
// main routine, and it carries the dialog control `CommonDialog`.
#pragma once

#include "startup/common_dialog.h"

#include <QWidget>
#include <functional>

namespace tavnix {

// Exit statuses of the program.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitArchiveFailed = 1,     // the library ran the command and reported a failure
    ExitArchiverUnavailable = 2,  // the library or one of its functions is missing
    ExitCancelled = 3,         // the user stopped the work: not done, and no failure to report
};

class StartupForm : public QWidget {
    Q_OBJECT
public:
    StartupForm();

    CommonDialog commonDialog;

    // Shows the contents window modally over ListingText and returns when it
    // closes: true when everything it did worked. Unset where nobody could
    // see the window: the list then goes to standard output.
    std::function<bool()> showContentsWindow;

    // The load handler: dispatches on the command line's first character,
    // carries the operation out and returns the process's exit status.
    int Load(const QString &commandLine);

private:
    int RunList();
    int RunExtract();
    int RunPack();
    void RunNoArgument();
    // Asks for the archive to list when the command line names none (the
    // application menu's entry); false when the user chose none.
    bool ChooseArchiveToList();
};

}  // namespace tavnix
