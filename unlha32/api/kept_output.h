// A command's words on their way to the caller's buffer, and the whole
// output of this thread's last command that did not fit (UnlhaLastOutput).
#pragma once

#include <cstdint>
#include <string>

namespace unlha32 {

// Drops what this thread kept: a new command begins.
void ForgetKeptOutput();

// Writes the command's words (UTF-8) into `output` in the caller's charset
// and returns the command's result; where they do not fit, writes what fits,
// keeps the whole text and the result, and returns UNLHA32_OUTPUT_TOO_SMALL.
int DeliverOutput(const std::string &utf8, int result, char *output, std::uint32_t size);

// For a failure so deep that even the message could not be built.
void WritePlainOutput(char *output, std::uint32_t size, const char *text);

// UnlhaLastOutput's work (unlha32.h).
int TakeKeptOutput(char *output, std::uint32_t size, std::uint32_t *needed);

}  // namespace unlha32
