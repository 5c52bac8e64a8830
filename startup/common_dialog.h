// CommonDialog: the start-up form's dialog control, our own layer over Qt. It
// offers what the program needs of it: the file dialog of the pack flow and
// the help call of the no-argument flow.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
#include <stdexcept>

namespace tavnix {

// An error of the dialog control, with its number.
class CommonDialogError : public std::runtime_error {
public:
    CommonDialogError(int number, const std::string &message) : std::runtime_error(message), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// The error number of a file dialog that the user cancelled.
constexpr int CancelErrorNumber = 32755;
// The error number when no dialog can be shown (no display).
constexpr int NoDisplayErrorNumber = 32751;

// The help command that opens a help file at its contents.
constexpr int HelpContents = 3;

struct FileFilter {
    QString description;
    QString pattern;
};

class CommonDialog {
public:
    // Settings as the start-up form loads them.
    bool cancelError = true;
    QList<FileFilter> filters{
        {QStringLiteral("LHA圧縮書庫(*.lzh)"), QStringLiteral("*.lzh")},
        {QStringLiteral("全てのﾌｧｲﾙ(*.*)"), QStringLiteral("*.*")},
    };
    int filterIndex = 0;      // none chosen: the first entry is in effect
    QString defaultExtension; // none: a name typed without one stays without
    QString dialogTitle;      // none: the dialog's standard title
    QString initialDirectory; // none
    QString fileName;
    QString helpFile;
    int helpCommand = 0;

    // Shows the save-style file dialog with `fileName` filled in (full path),
    // the filters listed, no overwrite prompt. On OK, `fileName` becomes the
    // full chosen path. Throws CommonDialogError: CancelErrorNumber when the
    // user cancels, NoDisplayErrorNumber when there is no display.
    void ShowSave();

    // Shows the open-style file dialog in `initialDirectory` with the
    // filters listed, for one existing file. On OK, `fileName` becomes its
    // full path. Throws as ShowSave does.
    void ShowOpen();

    // Opens `helpFile` at its contents in the help viewer, in a process of its
    // own that outlives this one. Does not wait. Throws CommonDialogError when
    // the viewer cannot be started.
    void ShowHelp();

    // The Qt name-filter strings for `filters`, in order.
    QStringList NameFilters() const;

    // Everything ShowSave sets on its dialog before showing it: title,
    // folder, filters shown exactly as their descriptions, the proposed
    // name, which no filter that the user picks changes.
    void SetUpSaveDialog(QFileDialog &dialog) const;
    // The same for ShowOpen.
    void SetUpOpenDialog(QFileDialog &dialog) const;

private:
    // What both dialogs set: title, folder, Qt's own dialog, the filters.
    void SetUpDialog(QFileDialog &dialog) const;
    // Shows the dialog `setUp` prepares; the chosen file into `fileName`.
    void Show(void (CommonDialog::*setUp)(QFileDialog &) const);
};

// The path that a file dialog's name box means, taken literally: Qt reads
// double quotes there as a list of names ("a" "b"), and a name such as
// it's a "test".lzh would become "test". `typed` is relative to `folder`
// unless absolute.
QString LiteralTypedPath(const QString &folder, const QString &typed);

// The help viewer's executable, beside our own.
QString HelpViewerPath();

}  // namespace tavnix
