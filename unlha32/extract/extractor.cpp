#include "unlha32/extract/extractor.h"

#include <sys/stat.h>

#include <new>
#include <optional>

#include "unlha32/base/printable_text.h"
#include "unlha32/format/member_names.h"
#include "unlha32/platform/file_system_name.h"
#include "unlha32/platform/member_path.h"

namespace unlha32 {

namespace {

// The archived mode, as the file-system layer takes it (it keeps only the
// permission bits).
std::optional<mode_t> ArchivedMode(const MemberHeader &header) {
    if (!header.unixMode) return std::nullopt;
    return static_cast<mode_t>(*header.unixMode);
}

FileTime TimeOf(const MemberHeader &header) { return {header.mtime, header.mtimeNanoseconds}; }

// Decodes the member's data into its pending file, which the worker opens.
void FillFile(PendingFile &file, const ArchiveData &archive, const MemberHeader &header, Progress &progress) {
    file.Open();
    DecodeChecked(archive, header, file, progress);
    file.Flush();
}

// What the worker's decoding threw, as the member's outcome.
void TellDecodingError(MemberReport &report, const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCancelled &) {
        report.outcome = MemberOutcome::Stopped;
    } catch (const std::bad_alloc &) {
        report.failure = "メモリが足りません。";
    } catch (const std::exception &e) {
        report.failure = *e.what() != '\0' ? e.what() : "展開できませんでした。";
    } catch (...) {
        report.failure = "展開できませんでした。";
    }
}

}  // namespace

Extractor::Extractor(TargetDirectory &target, const ExtractOptions &options, OverwritePrompt &prompt,
                     ExtractionTally &tally, const ArchiveData &archive, WorkerPool &pool, Progress &progress)
    : target_(target), options_(options),
      replacement_(target, archive.fd, archive.path, options.existingFiles, prompt, progress), tally_(tally),
      progress_(progress), archive_(archive), charset_(LocaleCharset()), window_(pool) {}

void Extractor::Add(std::unique_ptr<DescribedMember> member) {
    progress_.Tick();
    if (Cancelled()) {
        tally_.CountNotDone();
        return;
    }
    Slot slot;
    slot.report.display = member->display;
    slot.member = std::move(member);
    std::function<void()> decoding;
    try {
        decoding = Start(slot);
    } catch (const OperationCancelled &) {
        slot.report.outcome = MemberOutcome::Stopped;
    } catch (const Error &e) {
        slot.report.failure = e.what();
    }
    window_.Push(std::move(slot), std::move(decoding));
    while (window_.ShouldSettle()) SettleFront();
}

void Extractor::Say(std::string line) {
    Slot slot;
    slot.report.notes.push_back(std::move(line));
    slot.report.outcome = MemberOutcome::Left;
    window_.Push(std::move(slot), {});
    while (window_.ShouldSettle()) SettleFront();
}

void Extractor::Finish() {
    while (!window_.Empty()) SettleFront();
}

// Does what can be done at once; returns the decoding of a file, for a
// worker.
std::function<void()> Extractor::Start(Slot &slot) {
    const MemberHeader &header = slot.member->header;
    Destination destination = DestinationOf(*slot.member, charset_, options_.keepFolders);
    slot.report.notes = std::move(destination.notes);
    if (!destination.path) {
        slot.report.outcome = MemberOutcome::Left;
        return {};
    }
    slot.report.renamed = !destination.substituted.empty();
    const SafePath &safe = *destination.path;
    const std::string display = DisplayText(target_.DisplayPath(safe.components));
    for (std::string &note : DetourNotes(*slot.member, destination, charset_, display)) {
        slot.report.notes.push_back(std::move(note));
    }
    // A link whose target was not stored is no folder and no empty file.
    if (!header.linkTarget && header.unixMode && (*header.unixMode & S_IFMT) == S_IFLNK) {
        throw CorruptArchive("シンボリックリンクですが、リンク先が書庫に記録されていません。");
    }
    if (header.isDirectory && !header.linkTarget) {
        MakeFolder(slot, safe);
        return {};
    }
    if (header.linkTarget) {
        MakeLink(slot, safe, display);
        return {};
    }
    if (!header.crcStored) {
        slot.report.notes.push_back("注意: " + slot.member->display +
                                    " のヘッダーには CRC がないため、長さだけを確かめて展開します。");
    }
    return BeginFile(slot, safe, display);
}

// A folder only waits for the files still being decoded at, in or above
// its own path, so archives that store a folder entry before every few
// files keep the workers busy.
void Extractor::MakeFolder(Slot &slot, const SafePath &safe) {
    if (OverlapsDecoding(JoinComponents(safe.components))) Finish();
    const MemberHeader &header = slot.member->header;
    // A folder with data (an OS/2 folder's extended attributes): the
    // data is checked like a file's, and the folder made only when it is sound.
    if (header.method != "-lhd-" && (header.compressedSize > 0 || header.originalSize > 0)) {
        CheckData(archive_, header, progress_);
    }
    target_.MakeDirectory(safe.components, ArchivedMode(header), TimeOf(header));
    slot.report.outcome = MemberOutcome::Extracted;
}

// Links see every earlier member in place: where a link may lead
// depends on what is there.
void Extractor::MakeLink(Slot &slot, const SafePath &safe, const std::string &display) {
    Finish();
    const MemberHeader &header = slot.member->header;
    const Replacement replacement = replacement_.Decide(safe.components, display, header.mtime);
    if (!Proceeds(replacement, slot)) return;
    const std::string linkTarget = ToFileSystemName(DecodeMemberText(*header.linkTarget, header), charset_).bytes;
    target_.MakeSymlink(safe.components, linkTarget, replacement == Replacement::Replace, TimeOf(header));
    slot.report.outcome = MemberOutcome::Extracted;
}

// Opens the file's pending copy and returns its decoding.
std::function<void()> Extractor::BeginFile(Slot &slot, const SafePath &safe, const std::string &display) {
    const MemberHeader &header = slot.member->header;
    RequireKnownMethod(header);
    slot.path = JoinComponents(safe.components);
    if (OverlapsDecoding(slot.path)) Finish();
    const Replacement replacement = replacement_.Decide(safe.components, display, header.mtime);
    if (!Proceeds(replacement, slot)) return {};
    slot.replace = replacement == Replacement::Replace;
    slot.file = target_.PrepareFile(safe.components);
    progress_.StartMember(slot.member->display);
    PendingFile *file = slot.file.get();
    DecodeOutcome *outcome = slot.decoded.get();
    const ArchiveData archive = archive_;
    Progress *progress = &progress_;
    // A new name is taken atomically by the file itself (the name was
    // free when looked at, and a member of the same path waits for this
    // one), so the worker creates, fills and names the file: for many
    // small files those calls are most of the work. Replacing a file
    // needs the look at what is there, which stays in order here.
    const bool workerNames = !slot.replace;
    return [file, outcome, archive, &header, progress, workerNames] {
        // What goes wrong travels back whole, to be told in order.
        try {
            FillFile(*file, archive, header, *progress);
            if (workerNames) {
                file->Commit(ArchivedMode(header), TimeOf(header), false);
                outcome->committed = true;
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
}

// Waits for the oldest member, gives its file its name, and says how it went.
void Extractor::SettleFront() {
    // The decoding never throws: it keeps its words.
    Slot slot = std::move(window_.PopFront([this] { progress_.Tick(); }).slot);
    if (slot.file) {
        if (slot.decoded->committed) {
            slot.report.outcome = MemberOutcome::Extracted;
        } else if (slot.decoded->error) {
            TellDecodingError(slot.report, slot.decoded->error);
        } else {
            try {
                slot.file->Commit(ArchivedMode(slot.member->header), TimeOf(slot.member->header), slot.replace);
                slot.report.outcome = MemberOutcome::Extracted;
            } catch (const Error &e) {
                slot.report.failure = e.what();
            }
        }
        slot.file.reset();  // an uncommitted file is removed here, in order
    }
    tally_.Tell(slot.report);
}

// True when `path` is, holds or lies in a file still being decoded.
bool Extractor::OverlapsDecoding(const std::string &path) const {
    return window_.AnyWorking([&](const Slot &slot) {
        const std::string &other = slot.path;
        const std::string &shorter = other.size() < path.size() ? other : path;
        const std::string &longer = other.size() < path.size() ? path : other;
        return longer.compare(0, shorter.size(), shorter) == 0 &&
               (longer.size() == shorter.size() || longer[shorter.size()] == '/');
    });
}

// Marks the slot for a member that is not to be written; true when it is.
bool Extractor::Proceeds(Replacement replacement, Slot &slot) {
    if (replacement == Replacement::Keep) slot.report.outcome = MemberOutcome::Kept;
    if (replacement == Replacement::Cancel) slot.report.outcome = MemberOutcome::Cancelled;
    return replacement == Replacement::WriteNew || replacement == Replacement::Replace;
}

// A file-system path as UTF-8 text for the output.
std::string Extractor::DisplayText(const std::string &fileSystemPath) {
    return PrintableText(locale_.ToUtf8(fileSystemPath));
}

}  // namespace unlha32
