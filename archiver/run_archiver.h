// RunArchiver: hands one command line to the archiver library and returns the
// text it wrote.
#pragma once

#include <QString>

namespace tavnix {

// What one archiver command gave back: the library's output text and its
// result (0 is success).
struct ArchiverRun {
    QString output;
    int result = 0;
    bool succeeded() const { return result == 0; }
};

// Runs `command` through the library's `Unlha` with an 8000-byte output
// buffer. A list command ("L ...") whose output fills the buffer to its last
// byte is run again with a buffer twice as large until it fits.
// Throws ArchiverUnavailable when the library cannot be called, CodePageError
// when the command holds a character that the ANSI code page cannot hold.
ArchiverRun RunArchiver(const QString &command);

// The output buffer size handed to the library.
constexpr unsigned ArchiverOutputSize = 8000;

}  // namespace tavnix
