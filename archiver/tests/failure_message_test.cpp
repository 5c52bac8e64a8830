// How a failed command is told: a box that fits a small screen whatever the
// library said, its summary first, every line in the details, and never a
// list's table as error text.
#include "archiver/archiver_failure.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace tavnix {
namespace {

// ArchiverFailureMessage and ArchiverFailureText read only run.output, so the result set here does
// not change their text.
ArchiverRun Failed(const QString &output) {
    ArchiverRun run;
    run.result = 1;
    run.output = output;
    return run;
}

// Traced: 501 permission lines and one CRC line make 502 failures, and lastIndexOf(" : ") still
// takes the CRC line's cause although its name holds " : ". The 501 causes share the reason
// "(許可がありません)" but name different paths, so member0's cause is quoted with "など". Since 501 is not
// 502, the "主な原因 (501 個)" form is chosen.
TEST(FailureMessage, ManyFailedMembersFitASmallScreen) {
    QString output;
    for (int i = 0; i < 501; ++i) {
        output += QStringLiteral("失敗: dir/member%1.txt : /ro/dir/member%1.txt を作れません (許可がありません)\r\n").arg(i);
    }
    output += QStringLiteral("失敗: 会議資料 : 最終版.txt : CRC が一致しません\r\n");
    output += QStringLiteral("0 個のファイルを展開しました。502 個は失敗しました。\r\n");
    const MessageText message = ArchiverFailureMessage(Failed(output));
    EXPECT_EQ(message.summary, QStringLiteral("書庫の操作に失敗しました。\r\n"
                                              "502 個のファイルが失敗しました。\r\n"
                                              "主な原因 (501 個): /ro/dir/member0.txt を作れません (許可がありません) など\r\n"
                                              "0 個のファイルを展開しました。502 個は失敗しました。"))
        << message.summary.toStdString();
    EXPECT_TRUE(message.details.contains(QStringLiteral("member500.txt")));
    EXPECT_TRUE(message.details.contains(QStringLiteral("member0.txt")));

    const auto box = MakeMessageBox(message);
    // adjustSize lays the box out first, so sizeHint reflects the text it holds.
    box->adjustSize();
    EXPECT_LE(box->sizeHint().height(), 480) << "taller than a 640x480 screen";
    // The trimmed output has 503 lines, so the details must carry 502 line breaks, with none lost
    // or added.
    EXPECT_EQ(box->detailedText().count(QLatin1Char('\n')), 502);
}

// Failure lines name different files for one cause: the cause is what the
// lines share, counted; a single cause is said plainly.
TEST(FailureMessage, TheCountAndTheCauseComeFirst) {
    QString output;
    // All twenty causes are the same text, so causeVaries stays false and commonestTimes equals
    // failed. That gives the plain "原因:" form without "など".
    for (int i = 0; i < 20; ++i) output += QStringLiteral("失敗: f%1 : 書き込めません (ディスクがいっぱいです)\r\n").arg(i);
    output += QStringLiteral("0 個のファイルを展開しました。20 個は失敗しました。");
    const MessageText message = ArchiverFailureMessage(Failed(output));
    EXPECT_TRUE(message.summary.startsWith(QStringLiteral("書庫の操作に失敗しました。\r\n20 個のファイルが失敗しました。\r\n"
                                                          "原因: 書き込めません (ディスクがいっぱいです)\r\n")))
        << message.summary.toStdString();
    EXPECT_TRUE(message.summary.endsWith(QStringLiteral("20 個は失敗しました。")));
}

// Opening the details leaves the focus on their button; Enter still closes
// the box, and the details are big enough to read.
TEST(MessageBox, EnterClosesTheBoxWithItsDetailsOpen) {
    QString details;
    for (int i = 0; i < 300; ++i) details += QStringLiteral("失敗: member%1.txt : CRC が一致しません\n").arg(i);
    const auto box = MakeMessageBox({QStringLiteral("書庫の操作に失敗しました。"), details});
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    // Any button without the accept role is taken as the details toggle.
    QPushButton *toggle = nullptr;
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (box->buttonRole(button) != QMessageBox::AcceptRole) toggle = button;
    ASSERT_NE(toggle, nullptr) << "no button opens the details";
    QTest::mouseClick(toggle, Qt::LeftButton);
    auto *area = box->findChild<QTextEdit *>();
    ASSERT_NE(area, nullptr);
    QTRY_VERIFY(area->isVisible());
    EXPECT_GE(area->height(), 200) << "a few lines of 300 are no reading";
    // Focus on the toggle is the case under test: Return must still close the box with OK as the
    // clicked button.
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Return);
    QTRY_VERIFY(!box->isVisible());
    EXPECT_EQ(box->clickedButton(), box->button(QMessageBox::Ok));
}

// A message quotes member names from an archive: never read as HTML.
TEST(FailureMessage, NamesInAMessageAreNeverHtml) {
    const auto box = MakeMessageBox({QStringLiteral("失敗: <img\u00A0src=/dev/zero> : CRC"), {}});
    // Plain text keeps the tag-like member name shown literally instead of parsed as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_TRUE(box->text().contains(QStringLiteral("<img\u00A0src=/dev/zero>")));
}

TEST(FailureMessage, AFailedListShowsItsErrorNotItsTable) {
    // Traced: WithoutListTable finds the dash lines at 1 and 2 and removes everything from the
    // heading above them to the totals line below. That leaves the error line and the empty piece
    // after the last CRLF. One line is short, so the whole text is the summary and the details
    // stay empty.
    const QString output = QStringLiteral(
        " 名前      元のサイズ   圧縮サイズ 圧縮率 更新日時            方式  CRC\r\n"
        "--------------------------------------------------------------------\r\n"
        "--------------------------------------------------------------------\r\n"
        " 合計 0 個                0            0   ----\r\n"
        "エラー: 書庫「a.lzh」の 0 バイト目のヘッダーが壊れています\r\n");
    const MessageText message = ArchiverFailureMessage(Failed(output));
    EXPECT_EQ(message.summary,
              QStringLiteral("書庫の操作に失敗しました。\r\nエラー: 書庫「a.lzh」の 0 バイト目のヘッダーが壊れています\r\n"));
    EXPECT_TRUE(message.details.isEmpty());
    EXPECT_EQ(WithoutListTable(QStringLiteral("失敗: x\r\n")), QStringLiteral("失敗: x\r\n")) << "no table: unchanged";
}

TEST(MessageBox, ALongMessageKeepsItsFirstLinesAndTheRestInTheDetails) {
    QString text;
    for (int i = 0; i < 100; ++i) text += QStringLiteral("line %1\r\n").arg(i);
    // The test expects 100 lines to be split: the first lines go to the summary with LF breaks,
    // and the rest go to the details.
    const MessageText message = SplitLongMessage(text);
    EXPECT_TRUE(message.summary.startsWith(QStringLiteral("line 0\nline 1\n")));
    EXPECT_FALSE(message.summary.contains(QStringLiteral("line 50")));
    EXPECT_TRUE(message.details.contains(QStringLiteral("line 99")));
    // A two-line text stays whole; only its CRLF becomes LF.
    const QString shortText = QStringLiteral("one\r\ntwo");
    EXPECT_EQ(SplitLongMessage(shortText).summary, QStringLiteral("one\ntwo"));
    EXPECT_TRUE(SplitLongMessage(shortText).details.isEmpty());
}

}  // namespace
}  // namespace tavnix
