// Asking before an existing file is replaced.
#pragma once

#include <string>

namespace unlha32 {

enum class OverwriteChoice { Overwrite, Skip, OverwriteAll, Cancel };

class OverwritePrompt {
public:
    virtual ~OverwritePrompt() = default;
    // `path`: the existing entry's full path, UTF-8.
    virtual OverwriteChoice Ask(const std::string &path) = 0;
};

// With no one to ask, an existing file is always kept.
class KeepExistingFiles final : public OverwritePrompt {
public:
    OverwriteChoice Ask(const std::string &) override { return OverwriteChoice::Skip; }
};

}  // namespace unlha32
