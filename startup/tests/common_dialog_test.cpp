// The pack flow's file dialog as the user meets it: its two filters read
// exactly as given, "all files" shows every file, picking a filter never
// changes the name, and Qt's own words are in the user's language.
#include "startup/common_dialog.h"
#include "platform/qt_translations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

#include <gtest/gtest.h>

namespace tavnix {
namespace {

QStringList ShownNames(QFileDialog &dialog) {
    auto *view = dialog.findChild<QAbstractItemView *>(QStringLiteral("listView"));
    QStringList names;
    if (view == nullptr) return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) names << view->model()->index(row, 0, root).data().toString();
    return names;
}

void PickFilter(QFileDialog &dialog, int index) {
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(index);
    emit types->activated(index);
    emit types->textActivated(types->itemText(index));
}

TEST(CommonDialogFilters, ReadAsGivenShowEveryFileAndKeepTheName) {
    QTemporaryDir folder;
    for (const char *name : {"a.lzh", "notes.txt", "README"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    CommonDialog common;
    common.fileName = folder.filePath(QStringLiteral("file1.lzh"));
    QFileDialog dialog;
    common.SetUpSaveDialog(dialog);
    dialog.show();
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("LHA圧縮書庫(*.lzh)"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("全てのﾌｧｲﾙ(*.*)"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("file1.lzh"));

    // The archives' filter shows only archives, "all files" every file.
    QTRY_COMPARE(ShownNames(dialog), QStringList{QStringLiteral("a.lzh")});
    PickFilter(dialog, 1);
    QTRY_COMPARE(ShownNames(dialog).size(), 3);
    EXPECT_TRUE(ShownNames(dialog).contains(QStringLiteral("README"))) << "a file without a dot";
    EXPECT_EQ(edit->text(), QStringLiteral("file1.lzh")) << "picking a filter changed the name";

    // A name the user typed stays through a filter picked after it.
    QTest::keyClicks(edit, QStringLiteral("x"));
    const QString typed = edit->text();
    PickFilter(dialog, 0);
    EXPECT_EQ(edit->text(), typed);
    PickFilter(dialog, 1);
    EXPECT_EQ(edit->text(), typed);
}

// Qt's own words follow the locale: under ja_JP the save dialog's standard
// title is Japanese.
TEST(QtTranslations, TheStandardDialogSpeaksJapaneseUnderJaJp) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QStringLiteral("ja_JP")));
    const bool loaded = LoadQtTranslations(*QCoreApplication::instance());
    QLocale::setDefault(savedLocale);
    if (!loaded) GTEST_SKIP() << "Qt's Japanese translations are not installed (./run setup installs qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("名前を付けて保存"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

}  // namespace
}  // namespace tavnix
