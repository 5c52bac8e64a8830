/*
 * Checks what stands at a member's path before the rule decides. Folders, special files and the
 * archive itself are refused with IoError, and only after that is the setting or the user's answer
 * consulted, with the progress clock paused meanwhile.
 */
#include "unlha32/extract/replacement_check.h"

#include <cerrno>

#include "unlha32/platform/io_failure.h"

namespace unlha32 {

ReplacementCheck::ReplacementCheck(TargetDirectory &target, int archiveFd, const std::string &archivePath,
                                   ExistingFileAction action, OverwritePrompt &prompt, Progress &progress)
    : target_(target), rule_(action, prompt), progress_(progress) {
    // A failure throws SystemFailure here, before any member is decided.
    if (::fstat(archiveFd, &archiveIdentity_) != 0) throw SystemFailure(archivePath, "を調べられません", errno);
}

Replacement ReplacementCheck::Decide(const std::vector<std::string> &components, const std::string &display,
                                     std::int64_t memberTime) {
    const EntryKind existing = target_.Existing(components);
    if (existing == EntryKind::Directory || existing == EntryKind::Other) {
        throw IoError(display + " には同じ名前のフォルダ (または特殊なファイル) があるため、展開できません。");
    }
    // Whatever the settings or the answer: the archive being read is
    // never written over.
    if (existing == EntryKind::File && target_.IsFile(components, archiveIdentity_)) {
        throw IoError(display + " は展開中の書庫そのものなので、上書きしません。");
    }
    // The clock stays paused until this function returns, which covers any question the rule asks.
    const Progress::PausedClock waitingForAnAnswer(progress_);
    return rule_.Decide(existing != EntryKind::Nothing, display, memberTime,
                        [&] { return target_.ModificationTime(components); });
}

}  // namespace unlha32
