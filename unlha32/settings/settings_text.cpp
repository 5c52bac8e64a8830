/*
 * Turns LibrarySettings into editable "name=value" text and back. Each setting is one Field in
 * kFields, holding its name, the comment written above it, and a read and a write function. Most
 * of those functions use a Spelling table: lookup ignores case when reading, and the first entry
 * holding a value gives the text written. ParseLibrarySettings splits the text at '\n' and hands
 * each line to ReadLine. ReadLine applies one field to a copy of the settings and keeps the copy
 * only when the read succeeds. SerializeLibrarySettings walks kFields in array order, so the file
 * lists the settings in that order.
 */
#include "unlha32/settings/settings_text.h"

#include <optional>
#include <span>
#include <string>

namespace unlha32 {

namespace {

// One accepted spelling of a value. The first spelling of each value in a
// table is the one written.
template <typename T>
struct Spelling {
    // Compared ignoring ASCII case when reading, and written exactly as given here.
    std::string_view text;
    T value;
};

// Values are matched as text, not parsed as numbers, so "3", "-1", "2.5" or "02" find no entry and
// are refused.
constexpr Spelling<int> kHeaderLevels[] = {{"0", 0}, {"1", 1}, {"2", 2}};
// ShiftJisWhereItFits is written as "shift_jis" because that entry comes first; "shift-jis",
// "sjis" and "utf8" are only read.
constexpr Spelling<NewNameCharset> kCharsets[] = {
    {"shift_jis", NewNameCharset::ShiftJisWhereItFits},
    {"utf-8", NewNameCharset::Utf8},
    {"shift-jis", NewNameCharset::ShiftJisWhereItFits},
    {"sjis", NewNameCharset::ShiftJisWhereItFits},
    {"utf8", NewNameCharset::Utf8},
};
// Written as "auto", "shift_jis", "utf-8" or "euc-jp"; the later entries are read-only aliases.
constexpr Spelling<ArchiveNameCharset> kArchiveNameCharsets[] = {
    {"auto", ArchiveNameCharset::Auto},
    {"shift_jis", ArchiveNameCharset::ShiftJis},
    {"utf-8", ArchiveNameCharset::Utf8},
    {"euc-jp", ArchiveNameCharset::EucJp},
    {"shift-jis", ArchiveNameCharset::ShiftJis},
    {"sjis", ArchiveNameCharset::ShiftJis},
    {"utf8", ArchiveNameCharset::Utf8},
    {"euc_jp", ArchiveNameCharset::EucJp},
    {"eucjp", ArchiveNameCharset::EucJp},
};
// OverwriteIfNewer is spelled "newer" in the file.
constexpr Spelling<ExistingFileAction> kExistingFileActions[] = {
    {"ask", ExistingFileAction::Ask},
    {"overwrite", ExistingFileAction::Overwrite},
    {"skip", ExistingFileAction::Skip},
    {"newer", ExistingFileAction::OverwriteIfNewer},
};
// Compression::Default appears twice, and "normal" is the one written because it comes first;
// "default" is only accepted.
constexpr Spelling<Compression> kCompressions[] = {
    {"normal", Compression::Default},
    {"best", Compression::Best},
    {"default", Compression::Default},
};
// true is written as "yes" and false as "no", being the first entry for each.
constexpr Spelling<bool> kYesNo[] = {
    {"yes", true}, {"no", false}, {"true", true}, {"false", false}, {"1", true}, {"0", false},
};

// Lowers only the ASCII letters A-Z. Other bytes, including UTF-8 sequences such as a full-width
// digit, stay as they are and so never match an ASCII spelling.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The lengths must be equal first, so a value with extra characters is refused rather than
// matching a prefix.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Linear search for the first spelling equal to text; nullopt means the line's value is refused.
template <typename T>
std::optional<T> ReadValue(std::span<const Spelling<T>> table, std::string_view text) {
    for (const auto &spelling : table) {
        if (SameIgnoringCase(spelling.text, text)) return spelling.value;
    }
    return std::nullopt;
}

// Returns the first entry holding the value, which is why every table lists its written spelling
// before its aliases.
template <typename T>
std::string_view WriteValue(std::span<const Spelling<T>> table, T value) {
    for (const auto &spelling : table) {
        if (spelling.value == value) return spelling.text;
    }
    return table.front().text;  // only for a value outside the enumeration
}

// One line of the file: its name, the comment written above it, and how its
// value is read into and written from the settings.
struct Field {
    std::string_view name;
    std::string_view comment;
    // Returns whether the value was accepted; ReadLine passes a copy, so anything done to the
    // settings on failure is thrown away.
    bool (*read)(std::string_view value, LibrarySettings &settings);
    // Returns the text appended right after '=' on the written line.
    std::string_view (*write)(const LibrarySettings &settings);
};

// Takes the array by reference so N is deduced and the array converts to a span for ReadValue;
// into changes only when a spelling matched.
template <typename T, std::size_t N>
bool Assign(const Spelling<T> (&table)[N], std::string_view text, T &into) {
    std::optional<T> value = ReadValue<T>(table, text);
    if (value) into = *value;
    return value.has_value();
}

// A method that "A" writes, by its ID ("-lh5-"), its ID without dashes
// ("lh5"), in any case, or "stored" for -lh0-.
bool ReadMethod(std::string_view text, LibrarySettings &settings) {
    // Normalises the value to a lower-case, dash-wrapped ID before the lookup. Example: "LH7" does
    // not start with '-', so it becomes "-lh7", then the trailing '-' gives "-lh7-"; "-lh5-x"
    // becomes "-lh5-x-" and matches nothing.
    std::string id;
    if (SameIgnoringCase(text, "stored")) text = "-lh0-";
    // An empty value makes id "-" here, so id is never empty when back() is read below.
    if (text.empty() || text.front() != '-') id = "-";
    for (char c : text) id.push_back(Lower(c));
    if (id.back() != '-') id.push_back('-');
    const MethodInfo *method = FindMethod(id);
    // A method FindMethod knows but whose packs is false is refused like an unknown one.
    if (method == nullptr || !method->packs) return false;
    settings.method = method->method;
    return true;
}

// The written lines follow this order, and ReadLine compares these names exactly, so "Method=" is
// an unknown name.
constexpr Field kFields[] = {
    {"method", "新しいメンバーの圧縮方法: -lh5- / -lh6- / -lh7- / -lh0- (無圧縮)",
     ReadMethod,
     [](const LibrarySettings &s) { return InfoOf(s.method).id; }},
    {"compression", "圧縮の強さ: normal (標準) / best (最高圧縮: 数倍の時間をかけて、より小さく)",
     [](std::string_view v, LibrarySettings &s) { return Assign(kCompressions, v, s.compression); },
     [](const LibrarySettings &s) { return WriteValue<Compression>(kCompressions, s.compression); }},
    {"header_level", "新しいメンバーのヘッダーレベル: 0 / 1 / 2",
     [](std::string_view v, LibrarySettings &s) { return Assign(kHeaderLevels, v, s.headerLevel); },
     [](const LibrarySettings &s) {
         // A level no header has is written as the default, which can be read back.
         bool known = ReadValue<int>(kHeaderLevels, WriteValue<int>(kHeaderLevels, s.headerLevel)) == s.headerLevel;
         // Example: level 7 has no entry, so WriteValue falls back to "0", which reads back as 0,
         // not 7; known is then false and the default level is written instead.
         return WriteValue<int>(kHeaderLevels, known ? s.headerLevel : LibrarySettings{}.headerLevel);
     }},
    {"name_charset",
     "新しい書庫のファイル名の文字コード: shift_jis (Shift-JIS で表せる名前は Shift-JIS、ほかは UTF-8) / utf-8",
     [](std::string_view v, LibrarySettings &s) { return Assign(kCharsets, v, s.nameCharset); },
     [](const LibrarySettings &s) { return WriteValue<NewNameCharset>(kCharsets, s.nameCharset); }},
    {"archive_names",
     "読む書庫のファイル名の文字コード (ヘッダーに記録がないとき): auto (自動) / shift_jis / utf-8 / euc-jp",
     [](std::string_view v, LibrarySettings &s) { return Assign(kArchiveNameCharsets, v, s.archiveNames); },
     [](const LibrarySettings &s) { return WriteValue<ArchiveNameCharset>(kArchiveNameCharsets, s.archiveNames); }},
    {"existing_files",
     "展開先に同じ名前のファイルがあるとき: ask (確認する) / overwrite (上書き) / skip (スキップ) / newer "
     "(書庫のほうが新しいときだけ上書き)",
     [](std::string_view v, LibrarySettings &s) { return Assign(kExistingFileActions, v, s.existingFiles); },
     [](const LibrarySettings &s) { return WriteValue<ExistingFileAction>(kExistingFileActions, s.existingFiles); }},
    {"keep_folders", "展開で書庫のフォルダー構成を再現する: yes / no (すべてのファイルを展開先の直下に置く)",
     [](std::string_view v, LibrarySettings &s) { return Assign(kYesNo, v, s.keepFolders); },
     [](const LibrarySettings &s) { return WriteValue<bool>(kYesNo, s.keepFolders); }},
};

// Strips ASCII whitespace only, which includes the CR of a CR LF line end. All-blank text gives an
// empty view, which ReadLine treats as a blank line.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Comment and section markers are checked after trimming, so an indented "# x" is still a comment.
// The first '=' splits name from value, so "keep_folders=no=yes" has the value "no=yes", which no
// table accepts.
void ReadLine(std::string_view line, LibrarySettings &settings) {
    line = Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') return;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    std::string_view name = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    for (const Field &field : kFields) {
        if (field.name == name) {
            // A value that cannot be read leaves the setting as it was.
            LibrarySettings candidate = settings;
            // Names in kFields are unique, so the search stops at the first match. A later line
            // with the same name can still override this one.
            if (field.read(value, candidate)) settings = candidate;
            return;
        }
    }
}

}  // namespace

// Drops at most one leading UTF-8 byte order mark. Every '\n'-ended piece goes to ReadLine, and so
// does a final piece without '\n'. A trailing '\n' leaves text empty, so the loop ends without an
// extra call.
LibrarySettings ParseLibrarySettings(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    LibrarySettings settings;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        ReadLine(text.substr(0, end), settings);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return settings;
}

// Two Japanese header comment lines come first. Each field then adds a blank line, "# " with its
// comment, and its "name=value" line. Every line starting with '#' is skipped when the text is
// read back.
std::string SerializeLibrarySettings(const LibrarySettings &settings) {
    std::string text =
        "# 書庫ライブラリ unlha32 の設定 (TAVNIX の「設定」ダイアログで変更できます)。\n"
        "# 「名前=値」の行を書き換えてもかまいません。読めない行は既定値になります。\n";
    for (const Field &field : kFields) {
        text += "\n# ";
        text += field.comment;
        text += '\n';
        text += field.name;
        text += '=';
        text += field.write(settings);
        text += '\n';
    }
    return text;
}

}  // namespace unlha32
