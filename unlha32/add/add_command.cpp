#include "unlha32/add/add_command.h"

#include "unlha32/codec/methods.h"
#include "unlha32/format/header_writer.h"
#include "unlha32/format/member_names.h"
#include "unlha32/platform/file_io.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <unordered_set>

#include "unlha32/add/archive_replacement.h"
#include "unlha32/add/existing_archive.h"
#include "unlha32/add/input_tree.h"
#include "unlha32/add/member_packer.h"
#include "unlha32/pipeline/failure_words.h"
#include "unlha32/platform/charset.h"
#include "unlha32/base/printable_text.h"
#include "unlha32/pipeline/ordered_window.h"
#include "unlha32/pipeline/worker_pool.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_writer.h"
#include "unlha32/platform/io_failure.h"

namespace unlha32 {

namespace {

// Packs the entries on the worker threads, a few at a time, and appends
// them to the archive in order on the calling thread. Stops at the first
// entry that fails: the archive is then not replaced at all.
class Packer {
public:
    Packer(const LibrarySettings &settings, const std::string &spillFolder, ArchiveWriter &writer, WorkerPool &pool,
           CommandOutput &out, Progress &progress)
        : settings_(settings), spillFolder_(spillFolder), writer_(writer), out_(out),
          progress_(progress), window_(pool) {}

    // `replaced`: an old member of the same name leaves the archive. False
    // once an entry has failed (said in the output). Throws
    // OperationCancelled once the user asked to stop.
    bool Add(const InputEntry &entry, const std::string &shown, bool replaced) {
        progress_.Tick();
        progress_.ThrowIfCancelled();
        progress_.StartMember(DisplayName(entry.name));
        auto result = std::make_shared<PackedMember>();
        window_.Push(Slot{&entry, shown, replaced, result}, [this, result, &entry, shown] {
            *result = PackEntry(entry, settings_, shown, spillFolder_, progress_);
        });
        while (window_.ShouldSettle()) {
            if (!SettleFront()) return false;
        }
        return true;
    }

    bool Finish() {
        while (!window_.Empty()) {
            if (!SettleFront()) return false;
        }
        return true;
    }

private:
    struct Slot {
        const InputEntry *entry;
        std::string shown;
        bool replaced;
        std::shared_ptr<PackedMember> result;
    };

    bool SettleFront() {
        auto [slot, failure] = window_.PopFront([this] { progress_.Tick(); });
        try {
            if (failure) std::rethrow_exception(failure);
            WritePackedMember(*slot.result, *slot.entry, slot.shown, settings_.headerLevel, writer_);
        } catch (const OperationCancelled &) {
            throw;
        } catch (const Error &e) {
            out_.Line("失敗: " + slot.entry->name + " : " + e.what());
            return false;
        }
        std::string line = (slot.replaced ? "置換: " : "追加: ") + slot.entry->name;
        if (slot.entry->kind == InputKind::File) line += " (" + slot.result->header.method + ")";
        out_.Line(line);
        if (GuessedWrongAtLevel0(*slot.entry, slot.result->header)) {
            out_.Line("注意: " + slot.entry->name +
                      " の名前は Shift-JIS で表せないため UTF-8 で入れました。レベル 0 のヘッダーには文字コードを記録できないので、"
                      "ほかのツールでは名前が化けて見えることがあります。");
        }
        return true;
    }

    // A name in UTF-8 where no header says so: other tools take it for
    // Shift-JIS. An ASCII name reads the same either way.
    bool GuessedWrongAtLevel0(const InputEntry &entry, const MemberHeader &header) const {
        const auto nonAscii = [](const std::string &name) {
            return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        };
        return settings_.headerLevel == 0 && header.osId != kShiftJisNameOsId &&
               (nonAscii(entry.name) || (entry.kind == InputKind::Symlink && nonAscii(entry.linkTarget)));
    }

    const LibrarySettings &settings_;
    const std::string &spillFolder_;
    ArchiveWriter &writer_;
    CommandOutput &out_;
    Progress &progress_;
    OrderedWindow<Slot> window_;
};

// The archive that "A" is to change, as it is now.
struct Target {
    std::string path;       // the file itself, a link followed
    std::string shown;      // as the user named it
    std::optional<FileIdentity> identity;  // of an existing archive: never packed into itself
    std::optional<struct stat> old;         // its owner and mode
    std::unique_ptr<ExistingArchive> existing;  // its members; none for a new or empty file
    std::string unchanged;  // said when nothing is done
};

// Looks at the archive named: new, empty, or an archive read to its end.
Target OpenTarget(const std::string &path, std::optional<NameCharset> names, LocaleText &locale) {
    Target target;
    target.path = path;
    target.shown = DisplayPath(path, locale);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw CannotOpenArchive(target.shown + " は通常のファイルではないため、書庫として使えません。");
        target.path = FollowedLink(path, target.shown);  // rewritten where it is; the link stays
        target.identity = FileIdentity{st.st_dev, st.st_ino};
        target.old = st;
        try {
            // An empty file is an archive without members yet.
            if (st.st_size > 0) target.existing = std::make_unique<ExistingArchive>(target.path, names);
        } catch (const Error &e) {
            throw CorruptArchive("書庫 " + target.shown + " を最後まで読めないため、変更しません: " + e.what());
        }
    } else if (errno != ENOENT) {
        throw CannotOpenArchive(SystemFailure(target.shown, "を調べられません", errno).what());
    }
    target.unchanged = target.old ? "書庫 " + target.shown + " は変更していません。"
                                  : "書庫 " + target.shown + " は作成していません。";
    return target;
}

// Copies the old archive's program stub and the members that no new one
// replaces; returns how many were kept, and puts the replaced names in
// `replaced`.
std::size_t CopyKeptMembers(const ExistingArchive &existing, const std::vector<InputEntry> &entries,
                            ArchiveWriter &writer, std::unordered_set<std::string> &replaced) {
    std::unordered_set<std::string> newNames;
    for (const InputEntry &entry : entries) newNames.insert(entry.name);
    existing.CopyPrologue(writer);
    std::size_t kept = 0;
    for (const ExistingMember &member : existing.Members()) {
        if (newNames.count(member.name) != 0) {
            replaced.insert(member.name);
            continue;
        }
        existing.CopyMember(member, writer);
        ++kept;
    }
    return kept;
}

// The new archive must read back as written, its first member right after
// the bytes that came before the old one's (a self-extracting program):
// bytes there that look like a header, in a file that has grown, could
// otherwise be taken for the first member, and the archive would be
// misread. Then the old archive stays as it was.
void RequireReadsBack(const std::string &path, std::uint64_t firstHeader, std::size_t members, const std::string &shown) {
    ArchiveReader reader(path);
    std::size_t count = 0;
    std::optional<std::uint64_t> first;
    bool readable = true;
    try {
        while (std::optional<MemberHeader> header = reader.Next()) {
            if (!first) first = header->headerOffset;
            ++count;
        }
    } catch (const CorruptArchive &) {
        readable = false;
    }
    if (!readable || count != members || (first && *first != firstHeader)) {
        throw Error("書庫 " + shown + " の先頭のデータ (自己解凍プログラムなど) の中に書庫のヘッダーと読み違えられる部分があり、"
                    "変更すると正しく読めなくなるため、変更しません。");
    }
}

// Writes the new archive beside the old one and puts it in its place.
// False once something failed (said in the output): the old archive stays.
bool Rebuild(Target &target, const InputList &inputs, const LibrarySettings &settings, LocaleText &locale,
             CommandOutput &out, Progress &progress) {
    ArchiveReplacement replacement(target.path, target.shown, target.old);
    ArchiveWriter writer(replacement.DuplicateFd(), target.shown);
    std::unordered_set<std::string> replaced;
    const std::size_t kept = target.existing ? CopyKeptMembers(*target.existing, inputs.entries, writer, replaced) : 0;
    {
        WorkerPool pool(WorkerPool::DefaultThreads());
        Packer packer(settings, replacement.Folder(), writer, pool, out, progress);
        for (const InputEntry &entry : inputs.entries) {
            if (!packer.Add(entry, DisplayPath(entry.path, locale), replaced.count(entry.name) != 0)) return false;
        }
        if (!packer.Finish()) return false;
    }
    writer.Finish([&](ByteSink &sink) {
        if (target.existing) target.existing->CopyEpilogue(sink);
    });
    const std::uint64_t prologue = target.existing ? target.existing->PrologueSize() : 0;
    RequireReadsBack(replacement.ReadablePath(), prologue, kept + inputs.entries.size(), target.shown);
    progress.ThrowIfCancelled();  // the last moment a stop leaves the old archive
    replacement.Commit();
    std::string summary = std::to_string(inputs.entries.size()) + " 個を書庫 " + target.shown + " に入れました。";
    if (target.existing) summary += "元からあった " + std::to_string(kept) + " 個はそのまま残しています。";
    out.Line(summary);
    return true;
}

// The members that a level-0 header cannot hold, each with why, found
// before any file is read: a long name or a 4 GiB file is not met only
// after everything before it was compressed.
std::vector<std::string> Level0Refusals(const InputList &inputs, const LibrarySettings &settings) {
    std::vector<std::string> refused;
    for (const InputEntry &entry : inputs.entries) {
        MemberHeader header = HeaderFor(entry, settings.nameCharset);
        if (entry.kind == InputKind::File) header.originalSize = static_cast<std::uint64_t>(entry.st.st_size);
        if (std::optional<std::string> why = Level0Refusal(header)) refused.push_back(entry.name + " : " + *why);
    }
    return refused;
}

// The bytes of the files to pack, as they were when looked at.
std::uint64_t InputBytes(const InputList &inputs) {
    std::uint64_t total = 0;
    for (const InputEntry &entry : inputs.entries) {
        if (entry.kind == InputKind::File) total += static_cast<std::uint64_t>(entry.st.st_size);
    }
    return total;
}

Result Add(const std::vector<std::string> &args, const LibrarySettings &settings, CommandOutput &out,
           Progress &progress) {
    if (args.empty() || args[0].empty()) throw CommandLineError("書庫ファイルが指定されていません。");
    if (args.size() < 2) throw CommandLineError("書庫に入れるファイルまたはフォルダを指定してください。");
    CheckPackingSettings(settings);

    LocaleText locale;
    Target target = OpenTarget(args[0], AssumedNameCharset(settings.archiveNames), locale);
    const InputList inputs = CollectInputs({args.begin() + 1, args.end()}, target.identity, locale);
    for (const std::string &note : inputs.notes) out.Line(note);
    for (const std::string &failure : inputs.failures) out.Line("失敗: " + failure);
    if (!inputs.failures.empty()) {
        out.Line(std::to_string(inputs.failures.size()) + " 個のパスを書庫に入れられません。" + target.unchanged);
        return Result::kFailed;
    }
    if (inputs.entries.empty()) {
        out.Line("書庫に入れるファイルがありません。" + target.unchanged);
        return Result::kFailed;
    }
    if (settings.headerLevel == 0) {
        const std::vector<std::string> refused = Level0Refusals(inputs, settings);
        for (const std::string &line : refused) out.Line("失敗: " + line);
        if (!refused.empty()) {
            out.Line(std::to_string(refused.size()) + " 個はレベル 0 のヘッダーに収まりません。ヘッダーレベル 1 か 2 なら入れられます。" +
                     target.unchanged);
            return Result::kFailed;
        }
    }
    progress.Begin(InputBytes(inputs), target.shown, "圧縮");
    try {
        const bool done = Rebuild(target, inputs, settings, locale, out, progress);
        progress.End();
        if (done) return Result::kSuccess;
    } catch (const OperationCancelled &) {
        progress.End();
        out.Line("中止しました。" + target.unchanged);
        return Result::kCancelled;
    } catch (const Error &e) {
        progress.End();
        out.Line("失敗: " + std::string(e.what()));
    }
    out.Line(target.unchanged);
    return Result::kFailed;
}

}  // namespace

void CheckPackingSettings(const LibrarySettings &settings) {
    const MethodInfo &method = InfoOf(settings.method);
    if (!method.packs) {
        throw Error("圧縮方式 " + std::string(method.id) + " での圧縮には対応していません (" + PackingMethodIds() +
                    " のいずれか)。");
    }
    if (settings.headerLevel < 0 || settings.headerLevel > 2) {
        throw Error("ヘッダーレベル " + std::to_string(settings.headerLevel) + " の書庫は作れません (0、1、2 のいずれか)。");
    }
}

Result RunAddCommand(const std::vector<std::string> &args, const LibrarySettings &settings, CommandOutput &out,
                     Progress *progress) {
    Progress silent;
    return SayingFailures(out, [&] { return Add(args, settings, out, progress != nullptr ? *progress : silent); });
}

}  // namespace unlha32
