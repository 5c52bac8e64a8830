// The text of the version message: the program's block, then the library's.
#pragma once

#include <QString>

#include <cstdint>

namespace tavnix {

// The library's version number (its version times 100) as a decimal number in
// its shortest form, up to 15 significant digits, with `decimalPoint` as the
// separator and none when the number is whole: 147 gives "1.47", 150 "1.5",
// 100 "1".
QString LibraryVersionText(std::int16_t libraryVersion, const QString &decimalPoint);

// The whole message, lines ending in CR LF:
//   TAVNIX Version <major>.<minor>
//   <who made the program>
//   (empty)
//   UNLHA32.DLL Version <library version>
//   <who made the library>
QString VersionMessage(int programMajor, int programMinor, std::int16_t libraryVersion,
                       const QString &decimalPoint);

}  // namespace tavnix
