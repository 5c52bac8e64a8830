// The commands as the user's settings say: the method, header level and
// name charset of "A", what "E" does with existing files and with folders.
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/test_archive.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/settings/library_settings.h"

namespace unlha32 {
namespace {

using test::BuildArchive;
using test::TempDir;
using Tree = std::vector<std::string>;

// Counts the questions it is asked and answers each one with Skip, so any existing file it is
// asked about stays as it was.
class CountingPrompt final : public OverwritePrompt {
public:
    OverwriteChoice Ask(const std::string &) override {
        ++asked;
        return OverwriteChoice::Skip;
    }
    int asked = 0;
};

// Runs one command with the given settings and prompt, and returns the numeric result together
// with everything the command wrote to its output.
test::CommandResult RunWith(const std::string &line, const LibrarySettings &settings, OverwritePrompt &prompt) {
    CommandOutput out;
    int result = static_cast<int>(RunCommand(line, prompt, out, settings));
    return {result, out.Text()};
}

// The same, with a KeepExistingFiles prompt for runs whose tests do not count questions.
test::CommandResult RunWith(const std::string &line, const LibrarySettings &settings) {
    KeepExistingFiles keep;
    return RunWith(line, settings, keep);
}

TEST(SettingsFollowed, AddWritesTheMethodLevelAndCharsetOfTheSettings) {
    struct Case {
        Method method;
        int level;
        NewNameCharset charset;
        char osId;
    };
    // Each case pairs a method, header level and name charset with the OS id byte expected in a
    // level-2 header; osId is 0 where the level is not 2 and nothing is checked.
    for (const Case c : {Case{Method::Lh7, 2, NewNameCharset::ShiftJisWhereItFits, 'M'},
                         Case{Method::Lh6, 2, NewNameCharset::Utf8, 'U'},
                         Case{Method::Lh0, 1, NewNameCharset::ShiftJisWhereItFits, 0},
                         Case{Method::Lh5, 0, NewNameCharset::ShiftJisWhereItFits, 0}}) {
        TempDir dir;
        // The non-ASCII name makes the name charset setting matter to what is written.
        test::WriteFile(dir / "日本.txt", std::string(5000, 'a'));
        LibrarySettings settings;
        settings.method = c.method;
        settings.headerLevel = c.level;
        settings.nameCharset = c.charset;
        test::CommandResult r = RunWith("A " + dir / "a.lzh" + " " + dir / "日本.txt", settings);
        ASSERT_EQ(r.result, 0) << r.output;
        std::optional<std::string> bytes = test::ReadFile(dir / "a.lzh");
        // The header must reach past byte 23 so that the byte reads below stay inside the string.
        ASSERT_TRUE(bytes && bytes->size() > 24);
        // In the LHA header layout, the method id is bytes 2 to 6, the header level is byte 20,
        // and at level 2 the OS id is byte 23.
        EXPECT_EQ(bytes->substr(2, 5), InfoOf(c.method).id);
        EXPECT_EQ((*bytes)[20], c.level);
        if (c.level == 2) {
            EXPECT_EQ((*bytes)[23], c.osId);
        }
        // And the archive reads back.
        test::CommandResult e = RunWith("E " + dir / "a.lzh" + " " + dir / "t/", LibrarySettings{});
        EXPECT_EQ(e.result, 0) << e.output;
        EXPECT_EQ(test::ReadFile(dir / "t/日本.txt"), std::string(5000, 'a'));
    }
}

// The answers of the overwrite question: "all" holds for the rest, "cancel"
// leaves the rest out and is the result.
TEST(SettingsFollowed, OverwriteAnswersHoldForTheRest) {
    class Answering final : public OverwritePrompt {
    public:
        explicit Answering(OverwriteChoice choice) : choice_(choice) {}
        OverwriteChoice Ask(const std::string &) override {
            ++asked;
            return choice_;
        }
        int asked = 0;

    private:
        OverwriteChoice choice_;
    };
    struct Case {
        OverwriteChoice answer;
        int asked;
        const char *second;  // the second file afterwards
        int result;
    };
    // Both files already exist. Answers that hold for the rest are asked once, and the others once
    // per file. g.txt is the second file, so its content shows whether the answer reached it.
    for (const Case c : {Case{OverwriteChoice::OverwriteAll, 1, "new", UNLHA32_SUCCESS},
                         Case{OverwriteChoice::Overwrite, 2, "new", UNLHA32_SUCCESS},
                         Case{OverwriteChoice::Skip, 2, "old", UNLHA32_KEPT},
                         Case{OverwriteChoice::SkipAll, 1, "old", UNLHA32_KEPT},
                         Case{OverwriteChoice::Cancel, 1, "old", UNLHA32_CANCELLED}}) {
        TempDir dir;
        test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "f.txt", .data = "new"}, {.name = "g.txt", .data = "new"}}));
        ASSERT_EQ(mkdir((dir / "t").c_str(), 0755), 0);
        test::WriteFile(dir / "t/f.txt", "old");
        test::WriteFile(dir / "t/g.txt", "old");
        Answering prompt(c.answer);
        test::CommandResult r = RunWith("E " + dir / "a.lzh" + " " + dir / "t/", LibrarySettings{}, prompt);
        EXPECT_EQ(prompt.asked, c.asked) << r.output;
        EXPECT_EQ(test::ReadFile(dir / "t/g.txt"), c.second) << r.output;
        EXPECT_EQ(r.result, c.result) << r.output;
        if (c.answer == OverwriteChoice::Cancel) {
            // A cancel must also be said in the output, besides being the result.
            EXPECT_NE(r.output.find("中止"), std::string::npos) << r.output;
        }
    }
}

TEST(SettingsFollowed, ExtractTreatsExistingFilesAsTheSettingSays) {
    struct Case {
        ExistingFileAction action;
        std::time_t fileTime;  // the member's time is 2010-01-01
        const char *expected;
        int asked;
        int result;
    };
    // One time lies before the member's time and one after it, so OverwriteIfNewer replaces only
    // the file carrying the older time.
    const std::time_t older = 946684800, newer = 1577836800;  // 2000, 2020
    // A file left alone by the answer or the setting is not a failure.
    for (const Case c : {Case{ExistingFileAction::Ask, older, "old", 1, UNLHA32_KEPT},
                         Case{ExistingFileAction::Overwrite, newer, "new", 0, UNLHA32_SUCCESS},
                         Case{ExistingFileAction::Skip, older, "old", 0, UNLHA32_KEPT},
                         Case{ExistingFileAction::OverwriteIfNewer, older, "new", 0, UNLHA32_SUCCESS},
                         Case{ExistingFileAction::OverwriteIfNewer, newer, "old", 0, UNLHA32_KEPT}}) {
        TempDir dir;
        test::WriteFile(dir / "a.lzh", BuildArchive({{.name = "f.txt", .data = "new"}}));
        ASSERT_EQ(mkdir((dir / "t").c_str(), 0755), 0);
        test::WriteFile(dir / "t/f.txt", "old");
        // Sets both the access and modification times of the existing file, so the comparison with
        // the member's time has a known answer.
        const utimbuf times{c.fileTime, c.fileTime};
        ASSERT_EQ(utime((dir / "t/f.txt").c_str(), &times), 0);
        LibrarySettings settings;
        settings.existingFiles = c.action;
        CountingPrompt prompt;
        test::CommandResult r = RunWith("E " + dir / "a.lzh" + " " + dir / "t/", settings, prompt);
        EXPECT_EQ(test::ReadFile(dir / "t/f.txt"), c.expected) << static_cast<int>(c.action) << r.output;
        EXPECT_EQ(prompt.asked, c.asked) << static_cast<int>(c.action);
        EXPECT_EQ(r.result, c.result) << r.output;
    }
}

TEST(SettingsFollowed, ExtractWithoutFoldersPutsEveryFileInTheTarget) {
    TempDir dir;
    // Files sit under the folders d and e/f, along with a folder entry and a link. With
    // keepFolders false, all of them should land directly in t, and the folder entry makes
    // nothing.
    test::WriteFile(dir / "a.lzh", BuildArchive({
        {.name = "d", .directory = true},
        {.name = "d/a.txt", .data = "a"},
        {.name = "e/f/b.txt", .data = "b"},
        {.name = "e/f/link", .linkTarget = "b.txt"},
        {.name = "top.txt", .data = "top"},
    }));
    LibrarySettings settings;
    settings.keepFolders = false;
    test::CommandResult r = RunWith("E " + dir / "a.lzh" + " " + dir / "t/", settings);
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "t"), (Tree{"a.txt", "b.txt", "link", "top.txt"}));
    // The link keeps its stored target b.txt, which now lies beside it in t, so reading through it
    // gives b's data.
    EXPECT_EQ(test::ReadFile(dir / "t/link"), "b");

    // Two members of one name: the second meets the first as an existing file.
    test::WriteFile(dir / "b.lzh", BuildArchive({{.name = "x/same.txt", .data = "1"}, {.name = "y/same.txt", .data = "2"}}));
    // Overwrite lets the second same.txt replace the first, so the file ends up holding y's data,
    // "2".
    settings.existingFiles = ExistingFileAction::Overwrite;
    r = RunWith("E " + dir / "b.lzh" + " " + dir / "u/", settings);
    EXPECT_EQ(r.result, 0) << r.output;
    EXPECT_EQ(test::TreeOf(dir / "u"), (Tree{"same.txt"}));
    EXPECT_EQ(test::ReadFile(dir / "u/same.txt"), "2");
}

}  // namespace
}  // namespace unlha32
