// The one place that makes text printable: every line a command writes
// passes PrintableText (pipeline/command_output.h), and the list shows names
// in their ShownName form.
//
// How "L" shows a member's name, and how "E" reads such a name back.
// Everywhere else (messages, progress, the lines of "E" and "A", the
// overwrite question) a name is shown as it is, made printable only.
//
// The contents window takes the first space-delimited word of each member
// line as the name, and ignores a word that begins with '-'; terminals run
// escape sequences. So the list never shows a name as it is stored when that
// would break either, and shows instead:
//   - every blank as a no-break space (U+00A0), which the window keeps in
//     the word; a caller's character set without one gets '?';
//   - every control character (C0, DEL, C1), every double quote and every
//     invisible character that reorders, hides or breaks text (bidi
//     controls, zero-width characters, BOM, line separators, fillers) as '?';
//   - a name without the '/' it begins or ends with (a directory's, or a
//     file's stored that way), so that a name never looks absolute and an
//     argument of "E" that ends in '/' is always the target directory;
//   - a name that begins with '-' with "./" in front;
//   - an empty name as '?';
// and then, in the caller's character set, every character that set cannot
// hold as '?'.
//
// "E" maps the shown form back: an argument equal to a member's shown name
// selects that member by name, before any wildcard reading; a leading "./"
// is dropped; a '?' that stands for a replaced character also matches it as
// a wildcard. Two stored names that differ only in replaced characters look
// the same in the list and are selected together.
#pragma once

#include <string>
#include <string_view>

namespace unlha32 {

// `utf8` with every control character (C0, DEL, C1), every invisible
// character that reorders, hides or breaks text and every broken UTF-8
// sequence as '?': what any output may hold, so that no name or path runs as a terminal
// escape sequence or turns the words around it.
std::string PrintableText(std::string_view utf8);

// A member's name as messages, progress and the lines of "E" and "A" show
// it: as it is, made printable; an empty name as '?'.
std::string DisplayName(std::string_view utf8Name);

// The shown form of a UTF-8 member name in the list, still in UTF-8 (the conversion to
// the caller's character set comes when the output is written).
std::string ShownName(std::string_view utf8Name);

// The same for text in another column (a link's target): no "./" prefix.
std::string ShownText(std::string_view utf8Text);

}  // namespace unlha32
