// The library's own error types. Every message is a sentence a user can read,
// in Japanese like all of the library's output.
#pragma once

#include <stdexcept>
#include <string>

namespace unlha32 {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The archive's bytes break the format: bad header, bad table, bad distance,
// data that ends too early, a CRC that does not match.
class CorruptArchive : public Error {
public:
    using Error::Error;
};

// The archive ends inside a member's data: what came before is sound, and
// nothing after it can be read.
class ArchiveCutShort : public CorruptArchive {
public:
    using CorruptArchive::CorruptArchive;
};

// A member uses a compression method that this library cannot decode.
class UnsupportedMethod : public Error {
public:
    using Error::Error;
};

// The operating system refused a file operation (the message names the file
// and gives the system's reason).
class IoError : public Error {
public:
    using Error::Error;
};

// The archive itself cannot be opened, read or created (the message names
// it and gives the system's reason).
class CannotOpenArchive : public IoError {
public:
    using IoError::IoError;
};

// A command line the library cannot make sense of (unknown command, missing
// archive, unbalanced quote). The message says what is wrong.
class CommandLineError : public Error {
public:
    using Error::Error;
};

// The user stopped the command (the progress window's 中止, Ctrl+C).
class OperationCancelled : public Error {
public:
    OperationCancelled() : Error("中止しました。") {}
};

}  // namespace unlha32
