// Helpers of the fault tests: data, and commands run in a child process (as
// an ordinary user, so that permissions apply even when the tests run as
// root).
#pragma once

#include <functional>
#include <string>

#include "tests/hostile/hostile_bytes.h"
#include "tests/hostile/hostile_support.h"

namespace hostile {

// A member stored as it is.
Bytes Stored(const std::string &path, const std::string &data);

// `size` bytes that no compressor can shrink, the same on every run.
std::string Noise(std::size_t size);

// Runs `body` in a child process, as user 65534 when the tests run as root
// and `asOrdinaryUser` is set. Returns the child's result (0 or 1; -1 when it
// died) and its output.
Outcome InChild(const std::function<Outcome()> &body, bool asOrdinaryUser);

// The whole scene readable and writable by that ordinary user.
void OpenToEveryone(const Scene &scene);

}  // namespace hostile
