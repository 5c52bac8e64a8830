// The library's one entry: a command line in, words and a result out.
#pragma once

#include <string>
#include <string_view>

#include "unlha32/base/result.h"

#include "unlha32/pipeline/command_output.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/extract/overwrite_question.h"
#include "unlha32/list/member_walk.h"
#include "unlha32/settings/library_settings.h"

namespace unlha32 {

// Runs `commandLine` (in the caller's character set) as `settings` say
// (the user's, read by the caller once per command). Never throws: every
// failure, bad command lines included, ends up as words in `out` and a
// non-zero result.
// `progress`, when given, follows "E" and "A" and can stop them.
Result RunCommand(std::string_view commandLine, OverwritePrompt &prompt, CommandOutput &out,
                  const LibrarySettings &settings = {}, Progress *progress = nullptr);

// "L" for a program: each member of the archive at `archivePath` goes to
// `visit`, and `out` gets what the table says after its rows (notes, damage,
// the failure that ended the walk). Never throws, like RunCommand.
Result ListMembers(const std::string &archivePath, const MemberVisitor &visit, CommandOutput &out,
                   const LibrarySettings &settings = {});

}  // namespace unlha32
