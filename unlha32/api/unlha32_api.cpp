// The library's C interface: the functions that programs call or look up by
// name. Nothing thrown inside ever crosses this boundary.
#include "unlha32/api/unlha32.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unlha32/api/job.h"
#include "unlha32/api/kept_output.h"
#include "unlha32/api/member_check.h"
#include "unlha32/api/member_struct.h"
#include "unlha32/api/ui_module_loader.h"
#include "unlha32/base/result.h"
#include "unlha32/dispatch/run_command.h"
#include "unlha32/pipeline/command_output.h"
#include "unlha32/settings/settings_file.h"

// The library's own result values are the header's.
static_assert(static_cast<int>(unlha32::Result::kSuccess) == UNLHA32_SUCCESS);
static_assert(static_cast<int>(unlha32::Result::kFailed) == UNLHA32_FAILED);
static_assert(static_cast<int>(unlha32::Result::kKept) == UNLHA32_KEPT);
static_assert(static_cast<int>(unlha32::Result::kDamaged) == UNLHA32_DAMAGED);
static_assert(static_cast<int>(unlha32::Result::kCannotOpen) == UNLHA32_CANNOT_OPEN);
static_assert(static_cast<int>(unlha32::Result::kCancelled) == UNLHA32_CANCELLED);
static_assert(static_cast<int>(unlha32::Result::kBadCommand) == UNLHA32_BAD_COMMAND);

namespace {

constexpr const char *kInternalError = "unlha32: internal error\r\n";

// What shows the command's progress: the job's callback, else what Unlha
// shows (the window, the terminal's line).
std::unique_ptr<unlha32::ProgressView> ViewFor(const UnlhaJob *job, UnlhaWindowHandle owner) {
    if (job != nullptr && job->progress != nullptr) return std::make_unique<unlha32::JobProgressView>(*job);
    return unlha32::MakeProgressView(owner);
}

// Every command's frame: what this thread kept is dropped, the command
// writes its words, and they go to the caller's buffer (or are kept). Nothing
// thrown gets out.
template <typename Command>
int Answer(char *output, uint32_t size, Command &&command) {
    unlha32::ForgetKeptOutput();
    try {
        unlha32::CommandOutput out;
        const unlha32::Result result = command(out);
        return unlha32::DeliverOutput(out.Text(), static_cast<int>(result), output, size);
    } catch (...) {
        unlha32::WritePlainOutput(output, size, kInternalError);
        return UNLHA32_FAILED;
    }
}

unlha32::Result RunWithJob(UnlhaJob *job, UnlhaWindowHandle owner, const char *command, unlha32::CommandOutput &out) {
    if (command == nullptr) {
        out.Line("エラー: コマンドが指定されていません。");
        return unlha32::Result::kBadCommand;
    }
    // Read for every command, so that a change in the settings dialog
    // counts from the next command on, whoever calls it.
    const unlha32::LibrarySettings settings = unlha32::LoadLibrarySettings();
    auto prompt = unlha32::MakeOverwritePrompt(owner);
    const auto view = ViewFor(job, owner);
    unlha32::Progress progress(view.get());
    if (job != nullptr) {
        progress.FollowCancel(job->cancelled);
        if (job->progress != nullptr) progress.ShowFromTheStart();
    }
    return unlha32::RunCommand(std::string_view(command), *prompt, out, settings, &progress);
}

}  // namespace

extern "C" int Unlha(UnlhaWindowHandle owner, const char *command, char *output, uint32_t size) {
    return Answer(output, size, [&](unlha32::CommandOutput &out) { return RunWithJob(nullptr, owner, command, out); });
}

extern "C" int UnlhaRun(UnlhaJob *job, UnlhaWindowHandle owner, const char *command, char *output, uint32_t size) {
    return Answer(output, size, [&](unlha32::CommandOutput &out) { return RunWithJob(job, owner, command, out); });
}

extern "C" UnlhaJob *UnlhaJobCreate(UNLHA32_PROGRESS_CALLBACK progress, void *context) {
    UnlhaJob *job = new (std::nothrow) UnlhaJob;
    if (job != nullptr) {
        job->progress = progress;
        job->context = context;
    }
    return job;
}

extern "C" void UnlhaJobCancel(UnlhaJob *job) {
    if (job != nullptr) job->cancelled.store(true, std::memory_order_relaxed);
}

extern "C" void UnlhaJobFree(UnlhaJob *job) { delete job; }

namespace {

constexpr uint32_t kKnownListFlags = UNLHA32_LIST_CHECK_DATA;

// Lines of text as one, a line end between them.
std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Each member as the caller's struct, its data checked first when asked.
unlha32::Result ListForCaller(const char *archive, uint32_t flags, UNLHA32_MEMBER_CALLBACK callback, void *context,
                              unlha32::CommandOutput &out) {
    if (archive == nullptr || callback == nullptr) {
        out.Line("エラー: 書庫ファイルか、メンバーを受け取る関数が指定されていません。");
        return unlha32::Result::kBadCommand;
    }
    if ((flags & ~kKnownListFlags) != 0) {
        out.Line("エラー: このライブラリの知らないフラグが指定されています。");
        return unlha32::Result::kBadCommand;
    }
    std::optional<unlha32::MemberDataCheck> check;
    bool dataDamaged = false;
    const auto visit = [&](const unlha32::WalkedMember &member) {
        // Opened at the first member, so that an archive that cannot be
        // opened is said once, by the walk.
        if ((flags & UNLHA32_LIST_CHECK_DATA) != 0 && !check) check.emplace(archive);
        std::vector<std::string> damage = member.damageBefore;
        unlha32::MemberDataCheck::Outcome outcome;
        if (check) outcome = check->Check(member, out);
        if (outcome.damage) {
            damage.push_back(*outcome.damage);
            dataDamaged = true;
        }
        const std::string charset = member.nameCharset.IconvName();
        const std::string damageText = Joined(damage);
        const UnlhaMember given = unlha32::MemberStruct(member, charset, damageText, outcome.checked);
        return callback(context, &given) == 0;
    };
    const unlha32::Result result = unlha32::ListMembers(archive, visit, out, unlha32::LoadLibrarySettings());
    return dataDamaged ? unlha32::Worse(result, unlha32::Result::kDamaged) : result;
}

}  // namespace

extern "C" int UnlhaListMembers(const char *archive, uint32_t flags, UNLHA32_MEMBER_CALLBACK callback, void *context,
                                char *output, uint32_t size) {
    return Answer(output, size, [&](unlha32::CommandOutput &out) {
        return ListForCaller(archive, flags, callback, context, out);
    });
}

extern "C" int UnlhaLastOutput(char *output, uint32_t size, uint32_t *needed) {
    return unlha32::TakeKeptOutput(output, size, needed);
}

extern "C" int UnlhaConfigDialog(UnlhaWindowHandle owner, char *options, int32_t mode) {
    return unlha32::ShowSettingsDialogThroughModule(owner, options, mode);
}

extern "C" int16_t UnlhaGetVersion(void) { return UNLHA32_VERSION_MAJOR * 100 + UNLHA32_VERSION_MINOR; }

extern "C" uint32_t UnlhaVersionNumber(void) { return UNLHA32_VERSION_NUMBER; }
