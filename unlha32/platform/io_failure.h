// Turning a failed system call into the library's IoError.
#pragma once

#include <string>
#include <string_view>

#include "unlha32/base/error.h"

namespace unlha32 {

// The system's words for `error` (strerror, in the locale's language).
std::string SystemReason(int error);

// "「path」<failedTo>: reason", e.g. failedTo = "に書き込めません".
IoError SystemFailure(const std::string &path, std::string_view failedTo, int error);

}  // namespace unlha32
