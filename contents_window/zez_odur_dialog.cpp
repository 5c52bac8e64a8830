#include "contents_window/zez_odur_dialog.h"

#include "archiver/ansi_code_page.h"
#include "archiver/module_strings.h"
#include "contents_window/extract_command.h"
#include "contents_window/listing_parser.h"
#include "contents_window/version_text.h"
#include "contents_window/zez_odur_captions.h"
#include "contents_window/zez_odur_layout.h"
#include "resources/version.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextDocument>

#include <cstring>
#include <exception>

namespace tavnix {

namespace {

// The button's font, made smaller step by step until the caption fits the
// button's fixed width: the layout is fixed, the fonts of the desktop are not.
void FitCaption(QPushButton &button) {
    QFont font = button.font();
    while (button.sizeHint().width() > button.width() && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        button.setFont(font);
    }
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption,
                        const QRect &geometry) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    FitCaption(*button);
    // No button is ever the default one: Enter in the list must click nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

ZezOdur::ZezOdur(ZezOdurServices services, QWidget *parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("ZezOdur"));
    setWindowTitle(zez_odur_captions::Window);
    // A fixed dialog frame: title bar, system menu and close box; no
    // minimize, maximize or resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setGeometry(QRect(zez_odur_layout::ClientPosition, zez_odur_layout::ClientSize));
    setFixedSize(zez_odur_layout::ClientSize);
    BuildControls();
}

void ZezOdur::BuildControls() {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListZezOdur"));
    list_->setGeometry(zez_odur_layout::ListZezOdur);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSortingEnabled(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cancel_ = MakeButton(this, "CommandCancel", zez_odur_captions::Cancel,
                         zez_odur_layout::CommandCancel);
    ok_ = MakeButton(this, "CommandOK", zez_odur_captions::Extract, zez_odur_layout::CommandOK);

    label_ = new QLabel(zez_odur_captions::Label, this);
    label_->setObjectName(QStringLiteral("LabelContents"));
    label_->setGeometry(zez_odur_layout::LabelContents);
    // The path is shown as it is: plain text, an "&" included.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setFrameShape(QFrame::NoFrame);
    label_->setFocusPolicy(Qt::NoFocus);

    setup_ = MakeButton(this, "CommandSetup", zez_odur_captions::Settings,
                        zez_odur_layout::CommandSetup);
    about_ = MakeButton(this, "CommandAbout", zez_odur_captions::About,
                        zez_odur_layout::CommandAbout);

    setTabOrder(list_, cancel_);
    setTabOrder(cancel_, ok_);
    setTabOrder(ok_, setup_);
    setTabOrder(setup_, about_);
    list_->setFocus();

    connect(ok_, &QPushButton::clicked, this, &ZezOdur::Extract);
    connect(cancel_, &QPushButton::clicked, this, &ZezOdur::reject);
    connect(setup_, &QPushButton::clicked, this, &ZezOdur::Settings);
    connect(about_, &QPushButton::clicked, this, &ZezOdur::About);
}

void ZezOdur::Load(const QString &commandLine, QString &listingText) {
    setCursor(Qt::WaitCursor);
    commandLine_ = commandLine;
    label_->setText(ArchiveText(commandLine));
    // Output without any LF leaves the list as it was.
    if (const std::optional<QStringList> names = ParseListing(listingText)) {
        list_->clear();
        list_->addItems(*names);
        // A long name is cut at the list's edge; the whole of it is the
        // tooltip, as plain text (a tooltip would otherwise read it as HTML).
        for (int row = 0; row < list_->count(); ++row) {
            QListWidgetItem *item = list_->item(row);
            item->setToolTip(Qt::convertFromPlainText(item->text(), Qt::WhiteSpaceNormal));
        }
    }
    unsetCursor();
}

void ZezOdur::changeEvent(QEvent *event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            showNormal();
            raise();
            activateWindow();
        });
    }
}

void ZezOdur::keyPressEvent(QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            cancel_->click();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter clicks only the button that has the focus; in the list it
            // does nothing.
            if (auto *button = qobject_cast<QPushButton *>(focusWidget());
                button != nullptr && button->window() == this) {
                button->click();
            }
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void ZezOdur::Extract() {
    QList<ListEntry> entries;
    const int count = list_->count();
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem *item = list_->item(i);
        entries.append({item->text(), item->isSelected()});
    }
    // An empty list extracts nothing; the window closes all the same.
    std::optional<QString> command = ExtractCommand(commandLine_, entries);
    if (command && services_.extractionFolder) {
        const FolderChoice folder =
            services_.extractionFolder(DirectoryPath(DirectoryText(ArchiveText(commandLine_))));
        if (folder.kind == FolderChoice::Cancelled) return;  // the window stays: nothing was done
        if (folder.kind == FolderChoice::NoDisplay) {
            services_.showMessage(UnwritableFolderText(folder.folder));
            return;
        }
        if (folder.kind == FolderChoice::Chosen) command = ExtractCommandInto(commandLine_, folder.folder, entries);
    }
    if (command) {
        setCursor(Qt::WaitCursor);
        ArchiverRun run;
        try {
            run = services_.runArchiver(*command);
        } catch (const std::exception &error) {
            unsetCursor();
            Abandon(QString::fromLocal8Bit(error.what()));
            return;
        }
        unsetCursor();
        if (!run.succeeded()) {
            // Not done: the program's status says so. The user's own stop
            // needs no failure box on top.
            failed_ = true;
            if (!run.cancelledByUser()) services_.reportFailure(run);
        }
    }
    accept();
}

void ZezOdur::Settings() {
    try {
        // A writable buffer in the ANSI code page, NUL included, converted
        // back afterwards.
        QByteArray options = ToAnsi(OptionText);
        options.append('\0');
        services_.configDialog(static_cast<std::uintptr_t>(winId()), options.data(), UNLHA32_DIALOG_GENERAL);
        OptionText = FromAnsi(options.constData(), std::strlen(options.constData()));
    } catch (const std::exception &error) {
        Abandon(QString::fromLocal8Bit(error.what()));
    }
}

void ZezOdur::About() {
    try {
        const std::int16_t libraryVersion = services_.libraryVersion();
        services_.showMessage(VersionMessage(TavnixVersionMajor, TavnixVersionMinor,
                                             libraryVersion,
                                             QLocale::system().decimalPoint()));
    } catch (const std::exception &error) {
        Abandon(QString::fromLocal8Bit(error.what()));
    }
}

void ZezOdur::Abandon(const QString &message) {
    failed_ = true;
    services_.showMessage(message);
    reject();
}

}  // namespace tavnix
