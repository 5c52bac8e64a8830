// The overwrite question: when "E" meets a file of the member's name, what
// the settings say, when the user is asked, and what the answer means for
// this member and the ones after it. The question itself is asked by an
// OverwritePrompt: the Qt message box of the library's ui module
// (ui/overwrite_question_dialog.cpp, connected in api/ui_module_loader.cpp),
// or nobody.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "unlha32/settings/library_settings.h"
#include "unlha32/settings/overwrite_choice.h"

namespace unlha32 {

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

// What to do where the member would go.
enum class Replacement {
    WriteNew,  // nothing is there
    Replace,   // a file is there and is to be replaced
    Keep,      // a file is there and stays; the member is left out
    Cancel,    // the user cancelled: this member and the rest are left out
};

// One extraction's answers: "overwrite all", "skip all" and "cancel" hold
// for the rest of it.
class OverwriteRule {
public:
    OverwriteRule(ExistingFileAction action, OverwritePrompt &prompt) : action_(action), prompt_(prompt) {}

    // `fileThere`: whether a file (or link) has the member's name;
    // `existingTime` reads its time only when the setting needs it.
    Replacement Decide(bool fileThere, const std::string &shownPath, std::int64_t memberTime,
                       const std::function<std::optional<std::int64_t>()> &existingTime);

    bool Cancelled() const { return cancelled_; }

private:
    ExistingFileAction action_;
    OverwritePrompt &prompt_;
    bool overwriteAll_ = false;
    bool skipAll_ = false;
    bool cancelled_ = false;
};

}  // namespace unlha32
