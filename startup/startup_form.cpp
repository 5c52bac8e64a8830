#include "startup/startup_form.h"

#include "archiver/ansi_code_page.h"
#include "archiver/archiver_failure.h"
#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"
#include "archiver/run_archiver.h"
#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/process_info.h"
#include "resources/application_icon.h"
#include "startup/dispatch.h"

#include <cstdio>

namespace tavnix {

namespace {

// A library that cannot be called, or a command the code page cannot carry,
// stops the operation with the system's own words.
int ReportUnavailable(const std::exception &error) {
    ShowMessage(QString::fromLocal8Bit(error.what()));
    return ExitArchiverUnavailable;
}

int StatusOf(const ArchiverRun &run) {
    if (run.succeeded()) return ExitSuccess;
    ReportArchiverFailure(run);
    return ExitArchiveFailed;
}

}  // namespace

StartupForm::StartupForm() {
    setWindowTitle(QStringLiteral("MainForm"));
    setWindowIcon(ApplicationIcon());
}

int StartupForm::Load(const QString &commandLine) {
    setCursor(Qt::WaitCursor);
    CommandLine = commandLine;
    int status = ExitSuccess;
    switch (ChooseOperation(CommandLine)) {
    case Operation::NoArgument: RunNoArgument(); break;
    case Operation::List: status = RunList(); break;
    case Operation::Extract: status = RunExtract(); break;
    case Operation::MessageOnly: ShowMessage(MessageOnlyText(CommandLine)); break;
    case Operation::Pack: status = RunPack(); break;
    }
    setCursor(Qt::ArrowCursor);
    return status;
}

int StartupForm::RunList() {
    ArchiverRun run;
    try {
        run = RunArchiver(CommandLine);
    } catch (const ArchiverUnavailable &error) {
        return ReportUnavailable(error);
    } catch (const CodePageError &error) {
        return ReportUnavailable(error);
    }
    ListingText = run.output;
    int status = StatusOf(run);
    if (!showContentsWindow) {
        // Nobody can see a window: the list goes to standard output instead.
        std::fputs(ListingText.toLocal8Bit().constData(), stdout);
        return status;
    }
    if (!showContentsWindow() && status == ExitSuccess) status = ExitArchiveFailed;
    return status;
}

int StartupForm::RunExtract() {
    try {
        return StatusOf(RunArchiver(CommandLine));
    } catch (const ArchiverUnavailable &error) {
        return ReportUnavailable(error);
    } catch (const CodePageError &error) {
        return ReportUnavailable(error);
    }
}

int StartupForm::RunPack() {
    commonDialog.fileName = ProposedArchiveName(FirstToken(CommandLine));
    try {
        commonDialog.ShowSave();
    } catch (const CommonDialogError &error) {
        if (error.number() == CancelErrorNumber) return ExitSuccess;
        // Any other failure of the dialog: pack under the name it holds.
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle), error.what());
    }
    try {
        return StatusOf(RunArchiver(PackCommand(commonDialog.fileName, CommandLine)));
    } catch (const ArchiverUnavailable &error) {
        return ReportUnavailable(error);
    } catch (const CodePageError &error) {
        return ReportUnavailable(error);
    }
}

void StartupForm::RunNoArgument() {
    ShowMessage(NoArgumentText());
    commonDialog.helpFile = HelpFilePath(ExecutableDirectory(), ExecutableBaseName());
    commonDialog.helpCommand = HelpContents;
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle), commonDialog.helpFile.toLocal8Bit().constData());
        return;
    }
    try {
        commonDialog.ShowHelp();
    } catch (const CommonDialogError &error) {
        ShowMessage(QString::fromLocal8Bit(error.what()));
    }
}

}  // namespace tavnix
