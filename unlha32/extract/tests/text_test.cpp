// The pure text pieces: shown names, wildcards, member selection, and the
// output buffer in the caller's character set.
#include <clocale>
#include <cstring>

#include <gtest/gtest.h>

#include "unlha32/test_support/locale_guard.h"
#include "unlha32/platform/charset.h"
#include "unlha32/extract/member_selector.h"
#include "unlha32/base/printable_text.h"

namespace unlha32 {
namespace {

TEST(ShownName, HidesWhatWouldBreakTheListOrTheTerminal) {
    const std::pair<const char *, const char *> cases[] = {
        {"plain.txt", "plain.txt"},
        {"dir/sub/file", "dir/sub/file"},
        {"a b.txt", "a\u00A0b.txt"},  // a no-break space keeps the window's word whole
        {"tab\there", "tab?here"},
        {"-rf", "./-rf"},
        {"--", "./--"},
        {"x-y", "x-y"},
        {"", "?"},
        {"say\"hi\"", "say?hi?"},
        {"/tmp/\x1b]2;malicious\x07\n", "tmp/?]2;malicious??"},
        // No name begins or ends with '/': it would look absolute, or be
        // taken for the target folder when "E" reads it back.
        {"/home/victim/.config/autostart/", "home/victim/.config/autostart"},
        {"//-x//", "./-x"},
        {"/", "?"},
        {"csi\xc2\x9b" "31m", "csi?31m"},                 // C1 control U+009B
        {"evil\xe2\x80\xae" "txt.exe", "evil?txt.exe"},  // right-to-left override
        {"日本語 ファイル.txt", "日本語\u00A0ファイル.txt"},
        // What breaks a line or hides itself.
        {"line\u2028break\u2029end", "line?break?end"},
        {"soft\u00ADhyphen", "soft?hyphen"},
        {"filler\u3164\uFFA0\u115F\u1160", "filler????"},
        {"mark\u061C\u180E", "mark??"},
        {"note\uFFF9a\uFFFAb\uFFFB", "note?a?b?"},
        {"全角\xe3\x80\x80空白", "全角\xe3\x80\x80空白"},  // U+3000 is no separator
        {"broken\xff", "broken?"},
    };
    for (const auto &[name, shown] : cases) EXPECT_EQ(ShownName(name), shown) << name;
}

// Outside the list's name column a name is shown as it is, made printable
// only: blanks and quotes stay.
TEST(PrintableText, KeepsBlanksAndQuotesAndHidesWhatRunsOrHides) {
    const std::pair<const char *, const char *> cases[] = {
        {"file with blanks.txt", "file with blanks.txt"},
        {"写真 フォルダ/say \"hi\".txt", "写真 フォルダ/say \"hi\".txt"},
        {"/abs/dir/", "/abs/dir/"},
        {"-rf", "-rf"},
        {"esc\x1b[31m\n", "esc?[31m?"},
        {"evil\u202Etxt.exe", "evil?txt.exe"},
        {"line\u2028break", "line?break"},
        {"broken\xff", "broken?"},
    };
    for (const auto &[text, printable] : cases) EXPECT_EQ(PrintableText(text), printable) << text;
}

TEST(WildcardMatch, StarCrossesFoldersAndQuestionTakesOneCharacter) {
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    static const std::string manyA(200, 'a');
    const Case cases[] = {
        {"*", "anything/at/all", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "dir/sub/a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"dir/*", "dir/x", true},
        {"dir/*", "dirx/x", false},
        {"file?.txt", "file1.txt", true},
        {"file?.txt", "file10.txt", false},
        {"file2-*", "file2-1.txt", true},
        {"?.txt", "日.txt", true},     // one character of three bytes
        {"??.txt", "日.txt", false},
        {"a*b*c", "a-b-b-c", true},
        {"a*b*c", "a-b-b-d", false},
        {"", "", true},
        {"?", "", false},
        {"Case", "case", false},
        {"*a*a*a*a*a*a*a*b", manyA.c_str(), false},  // must not blow up
    };
    for (const Case &c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

std::vector<SelectableMember> Members(std::initializer_list<const char *> names) {
    std::vector<SelectableMember> members;
    for (const char *name : names) members.push_back({name, ShownName(name)});
    return members;
}

std::vector<std::string> Selected(std::vector<std::string> arguments, const std::vector<SelectableMember> &members) {
    MemberSelector selector(std::move(arguments));
    for (const SelectableMember &m : members) selector.Observe(m);
    std::vector<std::string> selected;
    for (const SelectableMember &m : members) {
        if (selector.Selects(m)) selected.push_back(m.name);
    }
    return selected;
}

TEST(MemberSelector, ExactNamesWinOverWildcards) {
    auto members = Members({"a b", "a?b", "axb", "*.txt", "z.txt", "-x", "dir", "dir/in", "dir/sub/deep", "dirt"});
    using V = std::vector<std::string>;
    EXPECT_EQ(Selected({}, members).size(), members.size());
    EXPECT_EQ(Selected({"axb"}, members), V{"axb"});
    EXPECT_EQ(Selected({"*.txt"}, members), V{"*.txt"});          // a stored name, not a pattern
    EXPECT_EQ(Selected({"./-x"}, members), V{"-x"});
    EXPECT_EQ(Selected({"z.*"}, members), V{"z.txt"});
    EXPECT_EQ(Selected({"dir"}, members), (V{"dir", "dir/in", "dir/sub/deep"}));  // a folder with its contents
    EXPECT_EQ(Selected({"dir/sub"}, members), V{"dir/sub/deep"});
    EXPECT_EQ(Selected({"d*t"}, members), V{"dirt"});
    // The list shows "a b" with a no-break space; that form selects it, and
    // a stored "a?b" is its own.
    EXPECT_EQ(Selected({"a\u00A0b"}, members), V{"a b"});
    EXPECT_EQ(Selected({"a?b"}, members), V{"a?b"});
    // "t?b" is both a stored name and the shown form of "t\"b": the list
    // shows them alike, so the name selects both (printable_text.h).
    EXPECT_EQ(Selected({"t?b"}, Members({"t\"b", "t?b"})), (V{"t\"b", "t?b"}));
}

TEST(MemberSelector, ReportsArgumentsThatSelectedNothing) {
    auto members = Members({"one", "two"});
    MemberSelector selector({"one", "missing", "t*", "*.none"});
    for (const auto &m : members) selector.Selects(m);
    EXPECT_EQ(selector.Unused(), (std::vector<std::string>{"missing", "*.none"}));
}

using test::LocaleGuard;

TEST(WriteOutputBuffer, NeverOverrunsAndNeverCutsACharacter) {
    LocaleGuard utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Ok());
    const std::string text = "展開: 日本語.txt\r\n";  // "展" is 3 bytes
    for (std::uint32_t size = 1; size <= text.size() + 2; ++size) {
        std::vector<char> buffer(size + 8, '#');
        WriteOutputBuffer(text, buffer.data(), size);
        std::size_t length = std::strlen(buffer.data());
        ASSERT_LT(length, size);
        EXPECT_EQ(text.compare(0, length, buffer.data(), length), 0);
        EXPECT_TRUE(length == text.size() || Utf8SequenceLength(text.substr(length)) != 0) << size;
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer of " << size;
    }
    char untouched = '#';
    WriteOutputBuffer(text, &untouched, 0);
    EXPECT_EQ(untouched, '#');
    WriteOutputBuffer(text, nullptr, 100);  // must not crash
}

TEST(WriteOutputBuffer, ConvertsToShiftJisAndMarksWhatItCannotHold) {
    LocaleGuard sjis("ja_JP.SJIS");
    ASSERT_TRUE(sjis.Ok()) << "the ja_JP.SJIS locale is not installed (./run setup makes it)";
    char buffer[64];
    WriteOutputBuffer("日本\xe4\xb8\x82x", buffer, sizeof buffer);  // U+4E02 has no Shift-JIS form
    EXPECT_STREQ(buffer, "\x93\xfa\x96\x7b?x");
    // 5 bytes of room: "日本" takes 4, and half of the next character is never written.
    WriteOutputBuffer("日本語", buffer, 6);
    EXPECT_STREQ(buffer, "\x93\xfa\x96\x7b");
    // No no-break space in Shift-JIS: the list's blank stays '?' there,
    // never a blank that would split the word.
    WriteOutputBuffer("a\u00A0b", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "a?b");
    LocaleText locale;
    EXPECT_EQ(locale.ToUtf8("\x93\xfa\x96\x7b"), "日本");
    EXPECT_FALSE(locale.IsValid("\x93"));
}

TEST(WriteOutputBuffer, PlainAsciiLocaleGetsQuestionMarks) {
    LocaleGuard c("C");
    char buffer[32];
    WriteOutputBuffer("ok 日本", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ok ??");
}

}  // namespace
}  // namespace unlha32
