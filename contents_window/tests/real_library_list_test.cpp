// The contents window over the real archiver library (this executable's
// folder holds links to the built one): what the user sees of a long list
// of Japanese names, in each locale the program meets.
#include "contents_window/zez_odur.h"

#include "archiver/ansi_code_page.h"
#include "archiver/module_strings.h"
#include "archiver/run_archiver.h"
#include "contents_window/zez_odur_dialog.h"
#include "unlha32/test_support/locale_guard.h"
#include "unlha32/test_support/multibyte.h"
#include "unlha32/test_support/test_archive.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>


namespace tavnix {
namespace {

constexpr int kMembers = 201;

// An archive of kMembers Japanese names whose list puts a character across
// the last byte of the program's first buffer; its path.
std::string ArchiveCutInsideACharacter(const unlha32::test::TempDir &dir) {
    for (int pad = 0; pad < 100; ++pad) {
        std::vector<unlha32::test::TestMember> members;
        for (int i = 0; i < kMembers; ++i)
            members.push_back({.name = "写真フォルダ/会議資料" + std::to_string(i) + ".txt", .data = "x"});
        members[0].name.insert(0, std::string(pad, 'x'));
        const std::string path = dir / ("list" + std::to_string(pad) + ".lzh");
        unlha32::test::WriteFile(path, unlha32::test::BuildArchive(members));
        const QString list = RunArchiver(QStringLiteral("L ") + QString::fromStdString(path)).output;
        const QByteArray bytes = ToAnsi(list);
        if (unlha32::test::CharacterAcross(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                           ArchiverOutputSize - 1))
            return path;
    }
    return {};
}

// The rows the window shows for CommandLine and ListingText.
int RowsShown() {
    int rows = -1;
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, &rows] {
        auto *window = qobject_cast<ZezOdur *>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        rows = window->list()->count();
        window->reject();
    });
    poll->start();
    ShowZezOdurModal();
    return rows;
}

TEST(ContentsWindowOverTheLibrary, ShowsEveryMemberOfAListLongerThanTheFirstBuffer) {
    for (const char *locale : {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.SJIS"}) {
        SCOPED_TRACE(locale);
        unlha32::test::LocaleGuard guard(locale);
        if (!guard.Ok()) {
            ADD_FAILURE() << locale << " is not installed (./run setup makes it)";
            continue;
        }
        unlha32::test::TempDir dir;
        const std::string archive = ArchiveCutInsideACharacter(dir);
        ASSERT_FALSE(archive.empty()) << "no padding puts a character across the buffer's end";
        CommandLine = QStringLiteral("L ") + QString::fromStdString(archive);
        const ArchiverRun run = RunArchiver(CommandLine);
        EXPECT_EQ(run.result, 0) << run.output.toStdString();
        ListingText = run.output;
        EXPECT_EQ(RowsShown(), kMembers);
    }
}

}  // namespace
}  // namespace tavnix
