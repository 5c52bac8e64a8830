/*
 * Wires the contents window to the real archiver, library and message-box calls, shows it modally
 * over CommandLine and ListingText, and keeps its failure flag after it closes for
 * ZezOdurExtractionFailed.
 */
#include "contents_window/zez_odur.h"

#include "archiver/archiver_failure.h"
#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"
#include "contents_window/zez_odur_dialog.h"
#include "platform/message_box.h"

namespace tavnix {

namespace {

// Only the latest window's result: each ShowZezOdurModal overwrites it, and it is false until one
// has run.
bool extractionFailed = false;

}  // namespace

ZezOdurServices DefaultZezOdurServices() {
    ZezOdurServices services;
    services.runArchiver = RunArchiver;
    services.configDialog = CallUnlhaConfigDialog;
    services.libraryVersion = CallUnlhaGetVersion;
    services.showMessage = [](const QString &text) { ShowMessage(text); };
    services.reportFailure = ReportArchiverFailure;
    services.extractionFolder = ExtractionFolderFor;
    return services;
}

void ShowZezOdurModal() {
    ZezOdur window(DefaultZezOdurServices());
    window.Load(CommandLine, ListingText);
    window.exec();
    extractionFailed = window.failed();
}

bool ZezOdurExtractionFailed() { return extractionFailed; }

}  // namespace tavnix
