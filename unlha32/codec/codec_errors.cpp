/*
 * Gives the decoders one out-of-line function that turns a message into a thrown CorruptArchive.
 */
#include "unlha32/codec/codec_errors.h"

#include "unlha32/base/error.h"

namespace unlha32::codec_errors {

// Never returns, which matches its [[noreturn]] declaration in the header.
void Corrupt(const char *message) { throw CorruptArchive(message); }

}  // namespace unlha32::codec_errors
