/*
 * Formats the "L" listing: a header row, separators, one row per member and a totals row. Columns
 * are aligned by terminal width, not bytes, so wide names and the Japanese headings line up.
 * ListArchive prints each row as WalkMembers reaches it while summing into ListTotals, and only
 * after the totals prints the walk's notes, damage and failure.
 */
#include "unlha32/list/list_command.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "unlha32/base/printable_text.h"
#include "unlha32/base/utf8.h"
#include "unlha32/list/member_walk.h"

namespace unlha32 {

namespace {

// Names are padded to this many terminal columns; a longer name is not cut, so it pushes the rest
// of its row to the right.
constexpr std::size_t kNameColumn = 24;
constexpr std::size_t kLineWidth = 90;

// Terminal columns of a UTF-8 text: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        // A byte that does not start a sequence Utf8SequenceLength accepts (length 0) counts as
        // one column and is stepped over alone.
        std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            ++width;
            ++i;
            continue;
        }
        std::uint32_t cp = static_cast<unsigned char>(text[i]);
        if (length > 1) {
            // The mask 0x7F >> length keeps the lead byte's 5, 4 or 3 payload bits. Example: 日 is
            // E6 97 A5, length 3, so 0xE6 & 0x0F = 6, then 6<<6|0x17 = 0x197, then 0x197<<6|0x25 =
            // 0x65E5, inside 0x2E80..0xA4CF, so it counts 2.
            cp &= 0x7F >> length;
            for (std::size_t k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                    (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                    (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                    (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string PadRight(std::string text, std::size_t width) {
    std::size_t shown = DisplayWidth(text);
    if (shown < width) text.append(width - shown, ' ');
    return text;
}

std::string Ratio(std::uint64_t packed, std::uint64_t original) {
    char buffer[16];
    if (original == 0) return "  ----";
    // Six columns as a rule: 50 of 200 gives " 25.0%", matching the width of the dashes for an
    // empty original.
    std::snprintf(buffer, sizeof buffer, "%5.1f%%", 100.0 * static_cast<double>(packed) / static_cast<double>(original));
    return buffer;
}

std::string LocalTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    char buffer[32];
    // A time that localtime_r or the 19-character format cannot hold shows as dashes of the same
    // width.
    if (localtime_r(&t, &tm) == nullptr ||
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm) == 0) {
        return "----/--/-- --:--:--";
    }
    return buffer;
}

}  // namespace

std::string ListHeaderLine() {
    // Right-aligns by display width, so the wide Japanese headings end where the numbers below
    // them end.
    auto right = [](const std::string &text, std::size_t width) {
        std::size_t shown = DisplayWidth(text);
        return std::string(shown < width ? width - shown : 0, ' ') + text;
    };
    // The columns of ListMemberLine: 12, 12, 6, 19, 5, 4 wide.
    return " " + PadRight("名前", kNameColumn) + " " + right("元のサイズ", 12) + " " + right("圧縮サイズ", 12) + " " +
           right("圧縮率", 6) + " " + PadRight("更新日時", 19) + " " + PadRight("方式", 5) + " CRC";
}

std::string ListSeparatorLine() { return std::string(kLineWidth, '-'); }

std::string ListMemberLine(const WalkedMember &member) {
    const MemberHeader &header = member.header;
    char columns[128];
    char crc[8] = "----";
    if (header.crcStored) std::snprintf(crc, sizeof crc, "%04X", header.crc);
    std::snprintf(columns, sizeof columns, " %12" PRIu64 " %12" PRIu64 " %s %s %-5s %s", header.originalSize,
                  header.compressedSize, Ratio(header.compressedSize, header.originalSize).c_str(),
                  LocalTime(header.mtime).c_str(), ShownText(member.method).c_str(), crc);
    // The name is padded apart from the snprintf columns because snprintf's widths count bytes,
    // which would misalign multibyte names.
    std::string line = " " + PadRight(ShownName(member.name), kNameColumn) + columns;
    if (member.linkTarget) line += " -> " + ShownText(*member.linkTarget);
    return line;
}

std::string ListTotalsLine(const ListTotals &totals) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, " %12" PRIu64 " %12" PRIu64 " %s", totals.originalSize, totals.compressedSize,
                  Ratio(totals.compressedSize, totals.originalSize).c_str());
    return " " + PadRight("合計 " + std::to_string(totals.members) + " 個", kNameColumn) + buffer;
}

Result ListArchive(const std::string &archivePath, CommandOutput &out, std::optional<NameCharset> names) {
    out.Line(ListHeaderLine());
    out.Line(ListSeparatorLine());
    ListTotals totals;
    // Damage and notes are said after the totals, so that the rows between
    // the separators stay members only.
    const MemberWalkEnd end = WalkMembers(archivePath, names, [&](const WalkedMember &member) {
        out.Line(ListMemberLine(member));
        ++totals.members;
        totals.originalSize += member.header.originalSize;
        totals.compressedSize += member.header.compressedSize;
        return true;
    });
    out.Line(ListSeparatorLine());
    out.Line(ListTotalsLine(totals));
    SayAfterMembers(end, out);
    return end.result;
}

}  // namespace unlha32
