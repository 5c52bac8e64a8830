// The overwrite question in a Qt program: the real message box and its
// answers, and the library keeping files where no one can see a question.
#include <dlfcn.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "unlha32/ui/overwrite_question_dialog.h"
#include "unlha32/ui/progress_window.h"
#include "unlha32/test_support/qt_input.h"
#include "unlha32/ui/ui_module.h"
#include "unlha32/settings/overwrite_choice.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/api/unlha32.h"

// Exported by ui_module.cpp, which this test builds in.
extern "C" int UnlhaUiAskOverwrite(const char *utf8Path, std::uintptr_t owner);

namespace {

// The application lives in main() below, around all the tests.
void App() { ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr); }

// Answers the next message box by clicking the button named `button`, or by
// pressing Escape when `button` is empty.
void AnswerNextBox(const QString &button) {
    QTimer::singleShot(0, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("/t/report.txt")));
        // Every choice has an access key of its own.
        QSet<QChar> keys;
        for (QPushButton *choice : box->findChildren<QPushButton *>()) {
            const qsizetype amp = choice->text().indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << choice->text().toStdString();
            EXPECT_FALSE(keys.contains(choice->text().at(amp + 1).toUpper())) << choice->text().toStdString();
            keys.insert(choice->text().at(amp + 1).toUpper());
        }
        EXPECT_EQ(keys.size(), 5);
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            auto *b = box->findChild<QPushButton *>(button);
            ASSERT_NE(b, nullptr) << button.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    });
}

TEST(QtOverwriteQuestion, EachButtonGivesItsAnswer) {
    App();
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("overwrite"), static_cast<int>(unlha32::OverwriteChoice::Overwrite)},
        {QStringLiteral("skip"), static_cast<int>(unlha32::OverwriteChoice::Skip)},
        {QStringLiteral("overwriteAll"), static_cast<int>(unlha32::OverwriteChoice::OverwriteAll)},
        {QStringLiteral("skipAll"), static_cast<int>(unlha32::OverwriteChoice::SkipAll)},
        {QStringLiteral("cancel"), static_cast<int>(unlha32::OverwriteChoice::Cancel)},
        {QString(), static_cast<int>(unlha32::OverwriteChoice::Cancel)},  // Escape stops the whole extraction
    };
    for (const auto &[button, answer] : cases) {
        AnswerNextBox(button);
        EXPECT_EQ(unlha32::AskOverwriteWithMessageBox(QStringLiteral("/t/report.txt"), nullptr), answer)
            << button.toStdString();
    }
}

TEST(QtOverwriteQuestion, NoQuestionWithoutARealDisplay) {
    App();
    EXPECT_EQ(UnlhaUiAskOverwrite("/t/report.txt", 0), kUnlhaUiCannotAsk);
}

TEST(QtOverwriteQuestion, TheLibraryInAQtProgramKeepsFilesWhenItCannotAsk) {
    App();
    void *library = dlopen(TAVNIX_BIN_DIR "/libunlha32.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto unlha = reinterpret_cast<UNLHA32_UNLHA_FUNCTION>(dlsym(library, "Unlha"));
    ASSERT_NE(unlha, nullptr);

    unlha32::test::TempDir temp;
    const std::string dir = temp.Path();
    temp.Write("a.lzh", unlha32::test::BuildArchive({{.name = "a.txt", .data = "new"}}, 0));
    std::ofstream(dir + "/a.txt") << "old";

    std::string command = "E " + dir + "/a.lzh " + dir + "/";
    char output[2048];
    EXPECT_EQ(unlha(0, command.data(), output, sizeof output), UNLHA32_KEPT);
    EXPECT_NE(std::string(output).find("上書きせずに残しました"), std::string::npos) << output;
    // The answer came from the Qt module, which the library loaded for this Qt process.
    void *module = dlopen(TAVNIX_BIN_DIR "/libunlha32_ui.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(module, nullptr);
    if (module != nullptr) dlclose(module);
    std::string kept;
    std::getline(std::ifstream(dir + "/a.txt"), kept);
    EXPECT_EQ(kept, "old");
    dlclose(library);
}

// A member name is text from an archive: written as HTML, it would make a
// label load any local file (/dev/zero exhausts memory). U+00A0 separates the
// attributes, so the name needs neither a blank nor a quote.
const QString kHtmlName = QStringLiteral("<img\u00A0src=/dev/zero>&amp;<b>x</b>");

TEST(NamesAsPlainText, TheOverwriteQuestionShowsTheNameAsItIs) {
    App();
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_TRUE(box->text().contains(kHtmlName));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    unlha32::AskOverwriteWithMessageBox(kHtmlName, nullptr);
}

TEST(NamesAsPlainText, TheProgressWindowShowsTheNameAsItIs) {
    App();
    unlha32::ProgressWindow window(nullptr);
    const QByteArray name = kHtmlName.toUtf8();
    const UnlhaUiProgressState state{"展開中", name.constData(), name.constData(), "1 / 2", "", "", 500};
    window.Update(state);
    for (QLabel *label : window.findChildren<QLabel *>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    auto *member = window.findChild<QLabel *>(QStringLiteral("member"));
    ASSERT_NE(member, nullptr);
    // A tooltip shows a no-break space as a blank.
    EXPECT_EQ(unlha32::test::ToolTipText(member->toolTip()), QString(kHtmlName).replace(QChar(0xA0), QLatin1Char(' ')));
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
