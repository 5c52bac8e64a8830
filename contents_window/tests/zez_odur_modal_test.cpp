// The window as the program shows it: modal, over the shared strings, with the
// real archiver access talking to the test double of the library that sits
// beside this executable.
#include "contents_window/zez_odur.h"

#include "archiver/module_strings.h"
#include "unlha32/api/unlha32.h"
#include "contents_window/zez_odur_dialog.h"
#include "unlha32/test_support/unlha_double/unlha_double_control.h"

#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tavnix {
namespace {

const QString Listing = QStringLiteral(
    " PERMISSION  UID  GID    SIZE  RATIO     STAMP           NAME\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  zeta.txt        120    60  50.0% 2026-12-01 10:00 -lh5- 1A2B\r\n"
    "  alpha.txt        10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "  beta.txt         10    10 100.0% 2026-12-01 10:00 -lh0- 0C0D\r\n"
    "---------- ----------- ------- ------ ------------ ----------\r\n"
    "  Total 3 files\r\n");

// Once the modal window is up, does what the user does in it.
void WhenWindowShown(std::function<void(ZezOdur &)> user) {
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, user] {
        auto *window = qobject_cast<ZezOdur *>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        user(*window);
    });
    poll->start();
}

void ClickItem(ZezOdur &window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QListWidget *list = window.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

class ZezOdurModal : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests' application draws nowhere (offscreen), so messages go
        // to standard error where the tests read them, not into a box.
        CommandLine = QStringLiteral("L /tmp/arc/x.lzh");
        ListingText = Listing;
    }
    test::UnlhaDouble library_;
};

TEST_F(ZezOdurModal, ExtractsTheSelectionThroughTheLibrary) {
    WhenWindowShown([](ZezOdur &window) {
        ClickItem(window, 2);
        ClickItem(window, 0, Qt::ControlModifier);
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
    });
    ShowZezOdurModal();
    ASSERT_EQ(library_.CallCount(), 1u);
    EXPECT_EQ(library_.Command(0), "E /tmp/arc/x.lzh  /tmp/arc/ zeta.txt beta.txt");
    EXPECT_FALSE(ZezOdurExtractionFailed());
    EXPECT_EQ(ListingText, QStringLiteral(" Total 3 files\r\n"));  // used up by the load
}

TEST_F(ZezOdurModal, FailedExtractionIsReportedAndRemembered) {
    library_.SetReply("broken.lzh: not an LHA archive", UNLHA32_CANNOT_OPEN);
    WhenWindowShown([](ZezOdur &window) { QTest::mouseClick(window.okButton(), Qt::LeftButton); });
    ::testing::internal::CaptureStderr();  // without a display, messages go there
    ShowZezOdurModal();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("broken.lzh: not an LHA archive"), std::string::npos) << shown;
    EXPECT_EQ(library_.Command(0), "E /tmp/arc/x.lzh  /tmp/arc/");
    EXPECT_TRUE(ZezOdurExtractionFailed());
}

TEST_F(ZezOdurModal, SettingsAndVersionLeaveTheWindowOpen) {
    WhenWindowShown([](ZezOdur &window) {
        QTest::mouseClick(window.setupButton(), Qt::LeftButton);
        QTest::mouseClick(window.aboutButton(), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    });
    ::testing::internal::CaptureStderr();
    ShowZezOdurModal();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(library_.DialogCalls(), 1u);
    EXPECT_NE(library_.DialogOwner(), 0u);
    EXPECT_EQ(library_.DialogMode(), 1);
    const QString version = "UNLHA32.DLL Version 1" + QLocale::system().decimalPoint() + "47";
    EXPECT_NE(shown.find(version.toStdString()), std::string::npos) << shown;
    EXPECT_EQ(library_.CallCount(), 0u);
    EXPECT_FALSE(ZezOdurExtractionFailed());
}

}  // namespace
}  // namespace tavnix
