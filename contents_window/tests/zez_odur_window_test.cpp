// The contents window driven as a user drives it: real widgets, key presses
// and clicks. The library calls go to a recorder in place of the library.
#include "contents_window/zez_odur_dialog.h"

#include "archiver/archiver_library.h"
#include "archiver/module_strings.h"
#include "unlha32/test_support/qt_input.h"
#include "contents_window/version_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tavnix {
namespace {

// What the window asked of the library and of the user.
struct Recorder {
    // Each command string handed to runArchiver, in call order. Tests expect either no call or
    // exactly one.
    QStringList commands;
    ArchiverRun nextRun;  // what runArchiver hands back
    // ThrowIfUnavailable checks this at the start of runArchiver, configDialog and libraryVersion,
    // so a call that throws records nothing.
    std::optional<std::string> unavailable;  // set: every library call throws this
    // One call to the library's settings dialog. QByteArray(options) copies up to the first NUL,
    // so an empty option text records as an empty array.
    struct ConfigCall {
        std::uintptr_t owner;
        QByteArray options;
        std::int32_t mode;
    };
    QList<ConfigCall> configCalls;
    // Handed back by libraryVersion; 150 must read as 1.5 in the version message.
    std::int16_t version = 150;
    // Texts passed to showMessage: the version message, or the text of an unavailable library.
    QStringList messages;
    // Runs passed to reportFailure. The cancel test expects none when the result is
    // UNLHA32_CANCELLED.
    QList<ArchiverRun> failures;
    // Seen from inside the calls.
    QList<bool> hourglassDuringRun;
    // One entry per reportFailure call, true while the window was still visible. This shows the
    // report came before the window closed.
    QList<bool> visibleDuringFailureReport;
};

// Four members sit between the two dashed lines, with alpha.txt listed twice and one name mixing
// kanji and half-width katakana. The header, the dashes and the total line must not become
// entries.
const QString Listing = QStringLiteral(
    " PERMISSION  UID  GID    SIZE  RATIO     STAMP           NAME\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  zeta.txt        120    60  50.0% 2026-12-01 10:00 -lh5- 1A2B\r\n"
    "  alpha.txt        10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "  日本語ﾌｧｲﾙ.txt    10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "  alpha.txt        10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  Total 4 files\r\n");
// The window's pointer is the hourglass.
bool Hourglass(const QWidget &window) {
    // The window's own cursor must be set as well as have the wait shape, so an unset cursor never
    // counts as the hourglass.
    return window.testAttribute(Qt::WA_SetCursor) && window.cursor().shape() == Qt::WaitCursor;
}

// The archive path holds non-ASCII text. Tests expect it in the label with a leading space, and
// its folder /tmp/書庫/ in the extract command.
const QString Command = QStringLiteral("L /tmp/書庫/test.lzh");

class ZezOdurWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // OptionText is program-wide state. Clearing it lets the settings test expect an empty
        // text to be passed to the dialog and still be empty afterwards.
        OptionText.clear();
    }

    // A window loaded over `listing`, shown and active, the way the program
    // opens it.
    ZezOdur &Open(QString listing = Listing, const QString &commandLine = Command) {
        // Each call replaces the previous window and destroys it. Every service lambda reads
        // window_ when it runs, so it always sees the newest window.
        window_ = std::make_unique<ZezOdur>(Services());
        // listing is Open's own copy, so whatever Load does to the text it is given never reaches
        // Listing or the caller.
        window_->Load(commandLine, listing);
        window_->show();
        window_->activateWindow();
        // The keyboard tests need an active window. If it does not become active, this records a
        // test failure but still returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // Every outside effect goes into record_ instead of the library or a message box. Each lambda
    // captures this, so the table must not outlive the fixture.
    ZezOdurServices Services() {
        ZezOdurServices services;
        services.runArchiver = [this](const QString &command) {
            ThrowIfUnavailable();
            record_.commands.append(command);
            // Sampled during the run, so a test can tell that the hourglass shows while the
            // archiver works.
            record_.hourglassDuringRun.append(Hourglass(*window_));
            return record_.nextRun;
        };
        services.configDialog = [this](std::uintptr_t owner, char *options, std::int32_t mode) {
            ThrowIfUnavailable();
            record_.configCalls.append({owner, QByteArray(options), mode});
            return 0;
        };
        services.libraryVersion = [this] {
            ThrowIfUnavailable();
            return record_.version;
        };
        services.showMessage = [this](const QString &text) { record_.messages.append(text); };
        // Also notes whether the window was visible at that moment, to check the order of
        // reporting and closing.
        services.reportFailure = [this](const ArchiverRun &run) {
            record_.failures.append(run);
            record_.visibleDuringFailureReport.append(window_->isVisible());
        };
        return services;
    }

    // Throws before anything is recorded. The window must turn this into showMessage with the same
    // text and close as failed.
    void ThrowIfUnavailable() {
        if (record_.unavailable) throw ArchiverUnavailable(*record_.unavailable);
    }

    QListWidget &List() { return *window_->list(); }

    void ClickItem(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QListWidget &list = List();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualItemRect(list.item(row)).center());
    }

    // Rows come out in list order, whatever order they were selected in.
    QList<int> SelectedRows() {
        QList<int> rows;
        for (int i = 0; i < List().count(); ++i) {
            if (List().item(i)->isSelected()) rows.append(i);
        }
        return rows;
    }

    // The window has been closed (not merely hidden by something else).
    bool Closed() { return !window_->isVisible(); }

    // Owned by the fixture, so the window lives through the whole test body. The service lambdas
    // reach it only through here.
    std::unique_ptr<ZezOdur> window_;
    Recorder record_;
};

TEST_F(ZezOdurWindow, LayoutCaptionsAndFrame) {
    ZezOdur &w = Open();
    EXPECT_EQ(w.objectName(), "ZezOdur");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("LZH書庫内ﾌｧｲﾙの一覧"));
    // Fixed position and size. Minimum and maximum sizes that equal the geometry keep the frame
    // from resizing.
    EXPECT_EQ(w.geometry(), QRect(122, 106, 358, 295));
    // Fixed frame: no resizing, no minimize or maximize, a close box.
    EXPECT_EQ(w.minimumSize(), QSize(358, 295));
    EXPECT_EQ(w.maximumSize(), QSize(358, 295));
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);

    struct Control {
        const char *name;
        QRect geometry;
        const char *caption;
    };
    // Geometries are in window coordinates. The label and the list have no caption, so only
    // buttons are checked for text.
    const Control controls[] = {
        {"ListZezOdur", QRect(16, 48, 193, 230), nullptr},
        {"CommandCancel", QRect(240, 88, 97, 25), "ｷｬﾝｾﾙ"},
        {"CommandOK", QRect(240, 56, 97, 25), "解凍(&E)"},
        {"LabelContents", QRect(16, 16, 321, 25), nullptr},
        {"CommandSetup", QRect(240, 224, 97, 25), "設定(&S)..."},
        {"CommandAbout", QRect(240, 256, 97, 25), "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = w.findChild<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_TRUE(widget->isEnabled());
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
            // No button is a default, so Enter in the list clicks nothing (see
            // EnterInTheListClicksNothing).
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        }
    }
    EXPECT_EQ(List().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(List().isSortingEnabled());
}

// Each caption fits its fixed button with the font in use (the desktop's
// Japanese fonts are wider than the ones the layout was drawn with).
TEST_F(ZezOdurWindow, EveryCaptionFitsItsButton) {
    ZezOdur &w = Open();
    for (QPushButton *button : w.findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        // sizeHint width is what the caption needs. The 6-point floor stops a button from passing
        // the fit check by shrinking its font to nothing.
        EXPECT_LE(button->sizeHint().width(), button->width()) << "font: " << button->font().toString().toStdString();
        EXPECT_GE(button->font().pointSizeF(), 6.0);
    }
}

// The whole name, as it is: a name that looks like HTML (U+00A0 between the
// attributes, no blank needed) is shown, never loaded.
TEST_F(ZezOdurWindow, EachEntryShowsItsWholeNameAsATooltip) {
    ZezOdur &w = Open();
    const QString longName = QStringLiteral("とても長いフォルダの名前/その下のさらに長いファイルの名前_0123456789.txt");
    const QString html = QStringLiteral("<img\u00A0src=/dev/zero>&amp;");
    // Each row is a name followed by numbers. Only the name may become the entry and tooltip; the
    // header and dashed lines are dropped, which leaves three entries.
    QString listing = QStringLiteral(" head\r\n---\r\n ") + longName + QStringLiteral(" 1 1\r\n short.txt 1 1\r\n ") +
                      html + QStringLiteral(" 1 1\r\n---\r\n");
    w.Load(QStringLiteral("L a.lzh"), listing);
    ASSERT_EQ(List().count(), 3);
    EXPECT_EQ(unlha32::test::ToolTipText(List().item(0)->toolTip()), longName);
    EXPECT_EQ(unlha32::test::ToolTipText(List().item(1)->toolTip()), QStringLiteral("short.txt"));
    // A tooltip shows a no-break space as a blank.
    EXPECT_EQ(unlha32::test::ToolTipText(List().item(2)->toolTip()), QString(html).replace(QChar(0xA0), QLatin1Char(' ')));
}

// Where the window manager ignores the fixed frame's hints, a minimised
// window comes back at once.
TEST_F(ZezOdurWindow, AMinimisedWindowComesBackAtOnce) {
    ZezOdur &w = Open();
    w.setWindowState(Qt::WindowMinimized);
    // QTRY_VERIFY keeps polling, so the restore may arrive through queued events rather than
    // inside setWindowState.
    QTRY_VERIFY(!(w.windowState() & Qt::WindowMinimized));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ZezOdurWindow, LoadShowsArchiveAndMembersInOutputOrder) {
    ZezOdur &w = Open();
    EXPECT_EQ(w.label()->text(), QStringLiteral(" /tmp/書庫/test.lzh"));
    QStringList entries;
    for (int i = 0; i < List().count(); ++i) entries.append(List().item(i)->text());
    EXPECT_EQ(entries, (QStringList{"zeta.txt", "alpha.txt", "日本語ﾌｧｲﾙ.txt", "alpha.txt"}));
    EXPECT_FALSE(Hourglass(w)) << "hourglass left on after loading";
}

TEST_F(ZezOdurWindow, OutputWithoutLineFeedLeavesTheListAsItWas) {
    window_ = std::make_unique<ZezOdur>(Services());
    // Label1 is the label's text before any Load.
    EXPECT_EQ(window_->label()->text(), QStringLiteral("Label1"));
    window_->list()->addItem(QStringLiteral("kept"));
    QString listing = QStringLiteral("no line end");
    // Without a line feed, the label is still set, but the list keeps its old row and the listing
    // text is left as it was.
    window_->Load(Command, listing);
    EXPECT_EQ(window_->label()->text(), QStringLiteral(" /tmp/書庫/test.lzh"));
    ASSERT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), QStringLiteral("kept"));
    EXPECT_EQ(listing, QStringLiteral("no line end"));
    EXPECT_FALSE(Hourglass(*window_));
}

TEST_F(ZezOdurWindow, OpensWithFocusInTheListAndNothingSelected) {
    ZezOdur &w = Open();
    EXPECT_EQ(QApplication::focusWidget(), w.list());
    EXPECT_TRUE(SelectedRows().isEmpty());
}

TEST_F(ZezOdurWindow, TabOrder) {
    ZezOdur &w = Open();
    // Focus starts in the list, so the first Tab goes to Cancel and the chain wraps back to the
    // list.
    const QList<QWidget *> order{w.cancelButton(), w.okButton(), w.setupButton(),
                                 w.aboutButton(), w.list()};
    for (QWidget *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // Shift+Tab walks the same chain backward. From the list it first reaches About, which is why
    // the walk starts one element in from the reversed end.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), *it) << (*it)->objectName().toStdString();
    }
    EXPECT_EQ(w.label()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(record_.commands.isEmpty());
}

TEST_F(ZezOdurWindow, EscapeCancelsWithoutCommandWhereverTheFocusIs) {
    // Open inside the loop gives each focus case a fresh window.
    for (const char *focus : {"ListZezOdur", "CommandOK", "CommandAbout"}) {
        SCOPED_TRACE(focus);
        ZezOdur &w = Open();
        // Focus is set before and after the click because clicking an item moves focus into the
        // list.
        w.findChild<QWidget *>(QString::fromLatin1(focus))->setFocus();
        ClickItem(0);
        w.findChild<QWidget *>(QString::fromLatin1(focus))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(record_.commands.isEmpty());
}

TEST_F(ZezOdurWindow, CloseBoxAndCancelCloseWithoutCommand) {
    ZezOdur &w = Open();
    ClickItem(1);
    w.close();  // the title bar's close box, Alt+F4
    EXPECT_TRUE(Closed());

    // The second Open destroys the first window, so the rest of the test uses window_ and not w.
    Open();
    ClickItem(1);
    QTest::mouseClick(window_->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(record_.commands.isEmpty());
    EXPECT_FALSE(window_->failed());
}

TEST_F(ZezOdurWindow, EnterInTheListClicksNothing) {
    ZezOdur &w = Open();
    ClickItem(1);
    // Both main Return and keypad Enter are tried.
    QTest::keyClick(w.list(), Qt::Key_Return);
    QTest::keyClick(w.list(), Qt::Key_Enter, Qt::KeypadModifier);
    unlha32::test::DeliverPendingEvents();  // whatever the keys set off has happened now
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(record_.commands.isEmpty());
    EXPECT_TRUE(record_.messages.isEmpty());
}

TEST_F(ZezOdurWindow, EnterClicksTheButtonThatHasTheFocus) {
    ZezOdur &w = Open();
    ClickItem(2);
    w.okButton()->setFocus();
    QTest::keyClick(w.okButton(), Qt::Key_Return);
    EXPECT_TRUE(Closed());
    // Expected form: E, the archive, two spaces, the archive's folder with a trailing slash, then
    // the selected names.
    EXPECT_EQ(record_.commands,
              QStringList{QStringLiteral("E /tmp/書庫/test.lzh  /tmp/書庫/ 日本語ﾌｧｲﾙ.txt")});
}

TEST_F(ZezOdurWindow, AltEInTheListExtractsTheSelection) {
    ZezOdur &w = Open();
    // Row 3 is picked before row 0, yet the command names zeta.txt first because names follow list
    // order.
    ClickItem(3);
    ClickItem(0, Qt::ControlModifier);
    w.list()->setFocus();
    QTest::keyClick(w.list(), Qt::Key_E, Qt::AltModifier);
    // Alt+E may act through queued events, so the test waits up to two seconds for the window to
    // close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Closed(); }, 2000));
    // List order, whatever the order of selection; equal names both go.
    EXPECT_EQ(record_.commands,
              QStringList{QStringLiteral("E /tmp/書庫/test.lzh  /tmp/書庫/ zeta.txt alpha.txt")});
    // Exactly one run happened, and the hourglass was on during it.
    EXPECT_EQ(record_.hourglassDuringRun, QList<bool>{true});
    EXPECT_FALSE(Hourglass(w));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.failed());
}

// Where the archive's folder takes no new files, the folder the user
// chooses gets the members; choosing none leaves the window open, with
// nothing done.
TEST_F(ZezOdurWindow, AnArchiveInAReadOnlyFolderExtractsWhereTheUserChooses) {
    QStringList asked;
    // The chosen folder contains a space. The expected command quotes it, adds a trailing slash,
    // and has one space before it where the default form has two.
    FolderChoice answer{FolderChoice::Chosen, QStringLiteral("/home/u/my files")};
    // Services come from a lambda run once, so extractionFolder can be added to the fixture's
    // table. It captures asked and answer by reference, so later changes to answer take effect.
    window_ = std::make_unique<ZezOdur>([&] {
        ZezOdurServices services = Services();
        services.extractionFolder = [&](const QString &folder) {
            asked.append(folder);
            return answer;
        };
        return services;
    }());
    QString listing = Listing;
    window_->Load(Command, listing);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));

    // A cancelled choice must leave the window open and the library uncalled.
    answer.kind = FolderChoice::Cancelled;
    ClickItem(3);
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_FALSE(Closed()) << "no folder chosen: the window stays";
    EXPECT_TRUE(record_.commands.isEmpty());

    answer.kind = FolderChoice::Chosen;
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    // The window asks once per click, both times with the archive's folder.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("/tmp/書庫/"), QStringLiteral("/tmp/書庫/")}));
    ASSERT_EQ(record_.commands.size(), 1);
    EXPECT_EQ(record_.commands[0].toStdString(), "E /tmp/書庫/test.lzh \"/home/u/my files/\" alpha.txt");
}

TEST_F(ZezOdurWindow, ExtractWithNothingSelectedNamesNoMembers) {
    Open();
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    // Extracting with nothing selected still runs: the command ends after the folder and names no
    // members.
    EXPECT_EQ(record_.commands, QStringList{QStringLiteral("E /tmp/書庫/test.lzh  /tmp/書庫/")});
}

TEST_F(ZezOdurWindow, ExtractWithAnEmptyListOnlyCloses) {
    // A header and two dashed lines with nothing between them give an empty list. OK must then
    // close the window without sending any command.
    Open(QStringLiteral("header\r\n---\r\n---\r\n"));
    ASSERT_EQ(List().count(), 0);
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(record_.commands.isEmpty());
}

TEST_F(ZezOdurWindow, MouseAndKeyboardSelection) {
    ZezOdur &w = Open();
    ClickItem(1);
    EXPECT_EQ(SelectedRows(), QList<int>{1});
    ClickItem(3, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (QList<int>{1, 3}));
    ClickItem(1, Qt::ControlModifier);  // Ctrl+click takes one out again
    EXPECT_EQ(SelectedRows(), QList<int>{3});
    ClickItem(0);
    ClickItem(2, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (QList<int>{0, 1, 2}));
    ClickItem(3);  // a plain click leaves exactly one
    EXPECT_EQ(SelectedRows(), QList<int>{3});
    // From anchor row 3, two Shift+Up presses extend the selection to rows 1 through 3.
    QTest::keyClick(w.list(), Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(w.list(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(record_.commands.isEmpty());
}

TEST_F(ZezOdurWindow, DoubleClickOnlySelects) {
    ZezOdur &w = Open();
    QListWidget &list = List();
    // A double click must neither open an item editor nor extract; it leaves one row selected.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                       list.visualItemRect(list.item(2)).center());
    unlha32::test::DeliverPendingEvents();  // whatever the keys set off has happened now
    EXPECT_FALSE(Closed());
    EXPECT_EQ(SelectedRows(), QList<int>{2});
    EXPECT_TRUE(list.findChildren<QLineEdit *>().isEmpty()) << "an editor opened";
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("日本語ﾌｧｲﾙ.txt"));
    EXPECT_TRUE(record_.commands.isEmpty());
    EXPECT_TRUE(record_.messages.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.list());
}

TEST_F(ZezOdurWindow, FailedExtractionIsReportedBeforeTheWindowCloses) {
    // Result 1 marks the run as failed. Its output text is what reportFailure must receive.
    record_.nextRun = ArchiverRun{QStringLiteral("書庫が壊れています"), 1};
    Open();
    ClickItem(0);
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    ASSERT_EQ(record_.failures.size(), 1);
    EXPECT_EQ(record_.failures[0].output, QStringLiteral("書庫が壊れています"));
    EXPECT_EQ(record_.visibleDuringFailureReport, QList<bool>{true});
    EXPECT_TRUE(window_->failed());
}

TEST_F(ZezOdurWindow, TheUsersCancelIsNotReportedAsAFailure) {
    // UNLHA32_CANCELLED is taken as the user's own cancel: it is not reported, yet failed() is
    // still true.
    record_.nextRun = ArchiverRun{QStringLiteral("中止: a.txt : 途中で中止したため、展開していません。"), UNLHA32_CANCELLED};
    Open();
    ClickItem(0);
    QTest::mouseClick(window_->okButton(), Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(record_.failures.isEmpty());
    EXPECT_TRUE(window_->failed()) << "the work was not done: the status says so";
}

TEST_F(ZezOdurWindow, SettingsOpenTheLibraryDialogOverTheWindow) {
    ZezOdur &w = Open();
    // Alt+S from the list reaches the settings button. The second call comes from a plain click,
    // and both must carry the window's native id and mode 1.
    QTest::keyClick(w.list(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !record_.configCalls.isEmpty(); }, 2000));
    QTest::mouseClick(w.setupButton(), Qt::LeftButton);
    ASSERT_EQ(record_.configCalls.size(), 2);
    for (const Recorder::ConfigCall &call : record_.configCalls) {
        EXPECT_EQ(call.owner, static_cast<std::uintptr_t>(w.winId()));
        EXPECT_EQ(call.options, QByteArray());  // the empty option text, NUL-terminated
        EXPECT_EQ(call.mode, 1);
    }
    EXPECT_TRUE(OptionText.isEmpty());
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(Hourglass(w));
    EXPECT_TRUE(record_.commands.isEmpty());
}

TEST_F(ZezOdurWindow, VersionInformationShowsBothBlocks) {
    ZezOdur &w = Open();
    QTest::keyClick(w.list(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !record_.messages.isEmpty(); }, 2000));
    // Program version 1.0 with library version 150 (the recorder's default), written with the
    // system decimal point.
    const QString expected = VersionMessage(1, 0, 150, QLocale::system().decimalPoint());
    EXPECT_EQ(record_.messages, QStringList{expected});
    EXPECT_TRUE(expected.startsWith(QStringLiteral("TAVNIX Version 1.0\r\n")));
    EXPECT_TRUE(expected.contains(QStringLiteral("UNLHA32.DLL Version 1") +
                                  QLocale::system().decimalPoint() + QStringLiteral("5\r\n")));
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(record_.commands.isEmpty());
}

// A library that cannot be called ends the window with the loader's message
// and a failure, whichever button reached it.
TEST_F(ZezOdurWindow, UnavailableLibraryEndsTheWindowWithItsMessage) {
    // Every service throws. Each button must turn the exception into exactly one message, close
    // the window as failed, and leave no hourglass.
    record_.unavailable = "libunlha32.so: cannot open shared object file";
    for (const char *button : {"CommandOK", "CommandSetup", "CommandAbout"}) {
        SCOPED_TRACE(button);
        record_.messages.clear();
        ZezOdur &w = Open();
        ClickItem(0);
        QTest::mouseClick(w.findChild<QPushButton *>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        EXPECT_TRUE(Closed());
        EXPECT_TRUE(w.failed());
        EXPECT_EQ(record_.messages,
                  QStringList{QStringLiteral("libunlha32.so: cannot open shared object file")});
        EXPECT_FALSE(Hourglass(w));
    }
}

}  // namespace
}  // namespace tavnix
