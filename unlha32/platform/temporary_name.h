// Names for files and links while they are being made.
#pragma once

#include <string>

namespace unlha32 {

// ".unlha-" and eight random letters or digits: hidden, and unlike any name a
// member is likely to have. Callers create it with O_EXCL (or symlinkat) and
// draw again when it exists.
std::string MakeTemporaryName();

}  // namespace unlha32
