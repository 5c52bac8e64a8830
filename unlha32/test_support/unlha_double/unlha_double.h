// A test double of the archiver library, built as tests/libunlha32.so.1 beside
// the test executables, so that the loader (which looks in the executable's
// directory first) finds it instead of the real library.
//
// It records the bytes of every command it is given and answers with scripted
// output. In-process tests script it through the functions below (look them up
// with dlsym on the loaded library). Tests that run a whole program set
// UNLHA_DOUBLE_DIR to a folder: each call N (from 1) writes its command's bytes
// to command-N, answers with the bytes of reply-N (or reply) and the result in
// result-N (or result, default 0); UnlhaGetVersion answers the number in the
// file version (default 147).
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// Forgets every call and reply.
void UnlhaDoubleReset(void);
// The next calls answer with these bytes (written without a NUL when they fill
// the buffer) and this result. `scribble` != 0 makes the double write over the
// caller's command buffer.
void UnlhaDoubleSetReply(const char *bytes, size_t size, int result, int scribble);
size_t UnlhaDoubleCallCount(void);
// Copies the bytes of command `index` (from 0) into `out`; returns its length.
size_t UnlhaDoubleCommand(size_t index, char *out, size_t max);
// The buffer size of call `index`.
uint32_t UnlhaDoubleBufferSize(size_t index);
// The owner handle, option bytes and mode of the last UnlhaConfigDialog call.
uintptr_t UnlhaDoubleDialogOwner(void);
int32_t UnlhaDoubleDialogMode(void);
size_t UnlhaDoubleDialogCalls(void);
}
