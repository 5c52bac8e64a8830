// Work run in a child process: as an ordinary user, so that permissions
// apply even when the tests run as root.
#pragma once

#include <functional>

#include "unlha32/test_support/commands.h"
#include "unlha32/test_support/scene.h"

namespace unlha32::test {

// Runs `body` in a child process, as user 65534 when the tests run as root
// and `asOrdinaryUser` is set. Returns the child's result (0 or 1; -1 when it
// died) and its output.
CommandResult InChild(const std::function<CommandResult()> &body, bool asOrdinaryUser);

// The whole scene readable and writable by that ordinary user.
void OpenToEveryone(const Scene &scene);

}  // namespace unlha32::test
