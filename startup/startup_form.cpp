#include "startup/startup_form.h"

#include "archiver/ansi_code_page.h"
#include "archiver/archiver_failure.h"
#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"
#include "archiver/run_archiver.h"
#include "platform/display.h"
#include "platform/extraction_folder.h"
#include "platform/message_box.h"
#include "platform/process_info.h"
#include "resources/application_icon.h"
#include "contents_window/extract_command.h"
#include "contents_window/listing_parser.h"
#include "startup/dispatch.h"

#include <QDir>
#include <QFileInfo>


#include <cstdio>

namespace tavnix {

namespace {

// A library that cannot be called stops the operation: said in our words,
// then the loader's own, which name the file.
int ReportUnavailable(const ArchiverUnavailable &error) {
    ShowMessage(QStringLiteral("書庫を扱うライブラリ %1 を呼び出せません。\r\n%2")
                    .arg(QString::fromLatin1(ArchiverLibraryName), QString::fromLocal8Bit(error.what())));
    return ExitArchiverUnavailable;
}

// A command that the code page cannot carry (the message is our own, UTF-8).
int ReportUnavailable(const CodePageError &error) {
    ShowMessage(QString::fromUtf8(error.what()));
    return ExitArchiverUnavailable;
}

int StatusOf(const ArchiverRun &run) {
    if (run.succeeded()) return ExitSuccess;
    if (run.cancelledByUser()) return ExitCancelled;
    ReportArchiverFailure(run);
    return ExitArchiveFailed;
}

// True when a list holds at least one member: worth a window even after a
// failure (a damaged archive's members that could be read).
bool ListsAMember(QString listingText) {
    const std::optional<QStringList> names = ParseListing(listingText);
    return names.has_value() && !names->isEmpty();
}

// The archive of an "E" command line that names nothing else (the file
// manager's "extract here"); nothing for any other line.
std::optional<QString> OnlyArchiveOf(const QString &commandLine) {
    // A quote left open: the library says what is wrong with the line.
    const std::optional<QStringList> words = SplitCommandWords(commandLine);
    if (words && words->size() == 2) return words->at(1);
    return std::nullopt;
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
    if (ArchiveText(CommandLine).trimmed().isEmpty() && !ChooseArchiveToList()) return ExitSuccess;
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
    // Not an archive, not there, not readable: the message was all there is.
    if (!run.succeeded() && !ListsAMember(ListingText)) return status;
    if (!showContentsWindow) {
        // Nobody can see a window: the list goes to standard output instead.
        std::fputs(ListingText.toLocal8Bit().constData(), stdout);
        return status;
    }
    if (!showContentsWindow() && status == ExitSuccess) status = ExitArchiveFailed;
    return status;
}

int StartupForm::RunExtract() {
    QString command = CommandLine;
    // "E archive" writes beside the archive; where that folder takes no new
    // files (a CD-ROM, a read-only share), the user picks another.
    if (const std::optional<QString> archive = OnlyArchiveOf(CommandLine)) {
        const FolderChoice folder = ExtractionFolderFor(QFileInfo(*archive).absolutePath());
        switch (folder.kind) {
        case FolderChoice::AsIs: break;
        case FolderChoice::Chosen: command += QLatin1Char(' ') + FolderWord(folder.folder); break;
        case FolderChoice::Cancelled: return ExitCancelled;
        case FolderChoice::NoDisplay: ShowMessage(UnwritableFolderText(folder.folder)); return ExitArchiveFailed;
        }
    }
    try {
        return StatusOf(RunArchiver(command));
    } catch (const ArchiverUnavailable &error) {
        return ReportUnavailable(error);
    } catch (const CodePageError &error) {
        return ReportUnavailable(error);
    }
}

int StartupForm::RunPack() {
    commonDialog.fileName = ArchiveNameApartFromInputs(ProposedArchiveName(FirstToken(CommandLine)), CommandLine);
    try {
        commonDialog.ShowSave();
    } catch (const CommonDialogError &error) {
        if (error.number() == CancelErrorNumber) return ExitSuccess;
        // Any other failure of the dialog: pack under the name it holds.
        std::fprintf(stderr, "%s: %s\n", qPrintable(ApplicationTitle),
                     QString::fromUtf8(error.what()).toLocal8Bit().constData());
    }
    try {
        const int status = StatusOf(RunArchiver(PackCommand(commonDialog.fileName, CommandLine)));
        // Nobody saw a dialog: the user learns here where the archive went.
        if (status == ExitSuccess && !HasDisplay()) {
            ShowMessage(QStringLiteral("書庫 %1 を作りました。").arg(commonDialog.fileName));
        }
        return status;
    } catch (const ArchiverUnavailable &error) {
        return ReportUnavailable(error);
    } catch (const CodePageError &error) {
        return ReportUnavailable(error);
    }
}

bool StartupForm::ChooseArchiveToList() {
    commonDialog.fileName.clear();
    commonDialog.initialDirectory = QDir::homePath();
    try {
        commonDialog.ShowOpen();
    } catch (const CommonDialogError &error) {
        if (error.number() == CancelErrorNumber) return false;
        ShowMessage(QStringLiteral("書庫ファイルが指定されていません。\r\n") + QString::fromUtf8(error.what()));
        return false;
    }
    CommandLine = QStringLiteral("L ") + QuoteCommandWord(commonDialog.fileName);
    return true;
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
        ShowMessage(QString::fromUtf8(error.what()));
    }
}

}  // namespace tavnix
