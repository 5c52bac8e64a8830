// The system ANSI code page: on Linux, the character set of the locale
// (nl_langinfo(CODESET)); iconv converts.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tavnix {

// A character of the text has no form in the code page.
class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The locale's character set name, as iconv knows it ("UTF-8", "CP932" for
// any Shift-JIS locale).
QByteArray AnsiCodePageName();

// Unicode text to the code page. Throws CodePageError naming the first
// character that cannot be converted.
QByteArray ToAnsi(const QString &text);

// Code-page bytes to Unicode. A byte sequence that is not valid in the code
// page becomes U+FFFD, so that it shows instead of vanishing.
QString FromAnsi(const char *bytes, std::size_t length);

}  // namespace tavnix
