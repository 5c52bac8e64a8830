#include "unlha32/platform/io_failure.h"

#include <string.h>

namespace unlha32 {

std::string SystemReason(int error) {
    char buffer[256];
    // The GNU strerror_r returns the message, which may or may not sit in buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

IoError SystemFailure(const std::string &path, std::string_view failedTo, int error) {
    return IoError("「" + path + "」" + std::string(failedTo) + ": " + SystemReason(error));
}

}  // namespace unlha32
