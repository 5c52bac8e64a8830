// The line that "L" and "E" write where a walk read past damage.
#pragma once

#include <string>

#include "unlha32/format/archive_reader.h"

namespace unlha32 {

// "損傷: <why>。<what was passed over>、<where reading goes on>。" The name of
// a damaged member is shown as far as it could be read.
std::string DamageLine(const SkippedBytes &skipped);

}  // namespace unlha32
