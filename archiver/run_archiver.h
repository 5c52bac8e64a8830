// RunArchiver: hands one command line to the archiver library and returns the
// text it wrote.
#pragma once

#include <QString>

#include "unlha32/api/unlha32.h"

namespace tavnix {

// What one archiver command gave back: the library's output text and its
// result (UNLHA32_SUCCESS and the others of unlha32.h).
struct ArchiverRun {
    QString output;
    int result = UNLHA32_SUCCESS;
    // Members that the user's answer or the settings left alone are what the
    // user asked for, not a failure.
    bool succeeded() const { return result == UNLHA32_SUCCESS || result == UNLHA32_KEPT; }
    // The user stopped the work (中止, Escape, or the overwrite question's
    // cancel): not done, but nothing to report as a failure either.
    bool cancelledByUser() const { return result == UNLHA32_CANCELLED; }
};

// Runs `command` through the library's `Unlha` with an 8000-byte output
// buffer. Output that did not fit is taken whole from the library
// (UnlhaLastOutput) at the size it needs; the command runs once.
// Throws ArchiverUnavailable when the library cannot be called, CodePageError
// when the command holds a character that the ANSI code page cannot hold.
ArchiverRun RunArchiver(const QString &command);

// The output buffer size handed to the library.
constexpr unsigned ArchiverOutputSize = 8000;

}  // namespace tavnix
