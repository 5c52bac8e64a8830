#include "unlha32/extract/extract_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <vector>

#include "unlha32/codec/crc16.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/pipeline/archive_range_source.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/file_io.h"
#include "unlha32/platform/file_system_name.h"
#include "unlha32/extract/member_selector.h"
#include "unlha32/base/printable_text.h"
#include "unlha32/pipeline/ordered_window.h"
#include "unlha32/pipeline/overlapped_sink.h"
#include "unlha32/pipeline/progress.h"
#include "unlha32/pipeline/worker_pool.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/member_names.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/platform/charset.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/member_path.h"
#include "unlha32/platform/target_directory.h"

namespace unlha32 {

namespace {

struct Member {
    MemberHeader header;
    SelectableMember names;  // UTF-8 name and the list's form of it
    std::string display;     // the name as it is, made printable: what messages say
};

// Counts and checksums the bytes on their way into the file, and counts
// them as the command's progress (which stops the decoding once the user
// asked to stop).
class CheckingSink : public ByteSink {
public:
    CheckingSink(ByteSink &inner, Progress &progress) : inner_(inner), progress_(progress) {}
    void Write(const std::uint8_t *data, std::size_t size) override {
        progress_.Count(size);
        crc_ = Crc16(crc_, data, size);
        count_ += size;
        inner_.Write(data, size);
    }
    std::uint16_t Crc() const { return crc_; }
    std::uint64_t Count() const { return count_; }

private:
    ByteSink &inner_;
    Progress &progress_;
    std::uint16_t crc_ = 0;
    std::uint64_t count_ = 0;
};

// A member name given on the command line, as UTF-8 for matching.
std::string ArgumentText(const std::string &bytes, LocaleText &locale) {
    if (locale.IsValid(bytes)) return locale.ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return bytes;
    return locale.ToUtf8(bytes);
}

// The archived mode, as the file-system layer takes it (it keeps only the
// permission bits).
std::optional<mode_t> ArchivedMode(const MemberHeader &header) {
    if (!header.unixMode) return std::nullopt;
    return static_cast<mode_t>(*header.unixMode);
}

// "U+2460 U+FF5E"
std::string CodePoints(const std::vector<std::uint32_t> &codePoints) {
    std::string text;
    for (const std::uint32_t c : codePoints) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", text.empty() ? "" : " ", static_cast<unsigned>(c));
        text += buffer;
    }
    return text;
}

FileTime TimeOf(const MemberHeader &header) { return {header.mtime, header.mtimeNanoseconds}; }

// From this size on, a member's checksum and writing run on a thread of
// their own beside its decoding: a big member is otherwise one core's work
// from start to end, while the thread costs next to nothing at this size.
constexpr std::uint64_t kOverlapFrom = 4 << 20;

// Throws UnsupportedMethod for a member whose data this library cannot decode.
void RequireKnownMethod(const MemberHeader &header) {
    if (!header.knownMethod) throw UnsupportedMethod("圧縮方式 " + ShownText(header.method) + " には対応していません。");
}

// Decodes the member's data into `out`, checking its length and CRC on the way.
void DecodeChecked(ByteSink &out, int archiveFd, const std::string &archivePath, const MemberHeader &header,
                   Progress &progress) {
    CheckingSink sink(out, progress);
    ArchiveRangeSource source(archiveFd, archivePath, header.dataOffset, header.compressedSize);
    if (header.originalSize >= kOverlapFrom) {
        OverlappedSink overlapped(sink);
        DecodeMember(*header.knownMethod, source, header.originalSize, overlapped);
        overlapped.Finish();
    } else {
        DecodeMember(*header.knownMethod, source, header.originalSize, sink);
    }
    if (sink.Count() != header.originalSize) throw CorruptArchive("展開したデータの長さが書庫の記録と一致しません。");
    if (sink.Crc() != header.crc) throw CorruptArchive("CRC が一致しません (データが壊れています)。");
}

// Decodes the member's data into its pending file.
void DecodeInto(PendingFile &file, int archiveFd, const std::string &archivePath, const MemberHeader &header,
                Progress &progress) {
    DecodeChecked(file, archiveFd, archivePath, header, progress);
    file.Flush();
}

// Takes bytes that are checked but kept nowhere.
class DiscardingSink : public ByteSink {
public:
    void Write(const std::uint8_t *, std::size_t) override {}
};

// Extracts the selected members in archive order. Files are decoded on the
// worker threads, several at a time, each into its own unnamed file; a file
// whose name was free is also named there, atomically, since nothing else
// can want that name meanwhile. Everything else that touches the target
// folder (names looked at, folders, links, files that replace others) and
// everything said in the output happens here, in archive order. A member
// that could interfere with one still being decoded (the same path, or one
// inside the other) waits until those before it are done, and so do folders
// and links, so the result is the one that extracting one member after the
// other would give.
class Extractor {
public:
    Extractor(TargetDirectory &target, const ExtractOptions &options, OverwritePrompt &prompt, CommandOutput &out,
              int archiveFd, const std::string &archivePath, WorkerPool &pool, Progress &progress)
        : target_(target), options_(options), overwrite_(options.existingFiles, prompt), out_(out), progress_(progress),
          archiveFd_(archiveFd), archivePath_(archivePath),
          charset_(LocaleCharset()), window_(pool) {
        if (::fstat(archiveFd, &archiveIdentity_) != 0) throw SystemFailure(archivePath, "を調べられません", errno);
    }

    void Add(std::unique_ptr<Member> member) {
        progress_.Tick();
        if (Cancelled()) {
            ++notDone_;
            return;
        }
        Slot slot;
        slot.member = std::move(member);
        std::function<void()> decoding;
        try {
            decoding = Start(slot);
        } catch (const OperationCancelled &) {
            slot.outcome = Outcome::Stopped;
        } catch (const Error &e) {
            slot.failure = e.what();
        }
        window_.Push(std::move(slot), std::move(decoding));
        while (window_.ShouldSettle()) SettleFront();
    }

    void Finish() {
        while (!window_.Empty()) SettleFront();
    }

    std::uint64_t Extracted() const { return extracted_; }
    std::uint64_t Failed() const { return failed_; }
    // Members not extracted by the user's answer or the settings, and
    // members left out after a cancel.
    std::uint64_t Kept() const { return kept_; }
    // Extracted under another name: the locale has no form for theirs.
    std::uint64_t Renamed() const { return renamed_; }
    std::uint64_t NotDone() const { return notDone_; }
    bool Cancelled() const { return overwrite_.Cancelled() || progress_.Cancelled(); }

private:
    // Left: a folder not made, said nowhere. Stopped: cut off by the user's stop.
    enum class Outcome { Pending, Extracted, Kept, Cancelled, Stopped, Left };

    // What the worker's decoding came to.
    struct DecodeOutcome {
        std::exception_ptr error;  // what the worker threw, type and all
        bool committed = false;    // the file has its name already
    };

    struct Slot {
        std::unique_ptr<Member> member;  // the worker reads its header
        std::vector<std::string> notes;
        std::vector<std::uint32_t> substituted;  // characters of the name that the locale lacks
        std::string path;  // joined components of a file being decoded
        std::unique_ptr<PendingFile> file;  // a file being decoded
        bool replace = false;
        std::unique_ptr<DecodeOutcome> decoded = std::make_unique<DecodeOutcome>();  // set by the worker
        Outcome outcome = Outcome::Pending;
        std::string failure;
    };

    // Does what can be done at once; returns the decoding of a file, for a
    // worker.
    std::function<void()> Start(Slot &slot) {
        const MemberHeader &header = slot.member->header;
        std::optional<SafePath> safe = TargetPath(slot);
        if (!safe) return {};
        const std::string display = DisplayText(target_.DisplayPath(safe->components));
        if (!slot.substituted.empty()) {
            slot.notes.push_back("注意: " + slot.member->display + " の名前には、このロケールの文字コード (" + charset_ +
                                 ") で表せない文字 (" + CodePoints(slot.substituted) + ") があるため、" + display +
                                 " として展開します。");
        }
        if (safe->droppedParts) {
            slot.notes.push_back("注意: " + slot.member->display + " の書庫の外を指す部分を取り除き、" + display +
                                 " に展開します。");
        }
        if (header.isDirectory && !header.linkTarget) {
            MakeFolder(slot, *safe);
            return {};
        }
        if (header.linkTarget) {
            MakeLink(slot, *safe, display);
            return {};
        }
        return BeginFile(slot, *safe, display);
    }

    // Where the member goes under the target, or nothing when it makes
    // nothing there (the outcome says why).
    std::optional<SafePath> TargetPath(Slot &slot) {
        const MemberHeader &header = slot.member->header;
        const bool plainFolder = header.isDirectory && !header.linkTarget;
        SafePath safe;
        try {
            FileSystemName local = ToFileSystemName(slot.member->names.name, charset_);
            slot.substituted = std::move(local.substituted);
            safe = SanitizeMemberPath(local.bytes);
        } catch (const InvalidMemberPath &) {
            // A folder entry without a usable name ("", ".", "a/..": some
            // Unix tools store the archive's top so) is the target itself,
            // which is there already: nothing is done, and the output says so.
            if (!plainFolder) throw;
            slot.notes.push_back("注意: " + slot.member->display + " は展開先そのものを指すフォルダーなので、何もしません。");
            slot.outcome = Outcome::Left;
            return std::nullopt;
        }
        if (!options_.keepFolders) {
            if (plainFolder) {
                slot.outcome = Outcome::Left;
                return std::nullopt;
            }
            safe.components = {safe.components.back()};
        }
        return safe;
    }

    // A folder only waits for the files still being decoded at, in or above
    // its own path, so archives that store a folder entry before every few
    // files keep the workers busy.
    void MakeFolder(Slot &slot, const SafePath &safe) {
        if (OverlapsDecoding(JoinComponents(safe.components))) Finish();
        const MemberHeader &header = slot.member->header;
        // A folder with data (an OS/2 folder's extended attributes): the
        // data is checked like a file's, and the folder made only when it is sound.
        if (header.method != "-lhd-" && (header.compressedSize > 0 || header.originalSize > 0)) {
            RequireKnownMethod(header);
            DiscardingSink discard;
            DecodeChecked(discard, archiveFd_, archivePath_, header, progress_);
        }
        target_.MakeDirectory(safe.components, ArchivedMode(header), TimeOf(header));
        slot.outcome = Outcome::Extracted;
    }

    // Links see every earlier member in place: where a link may lead
    // depends on what is there.
    void MakeLink(Slot &slot, const SafePath &safe, const std::string &display) {
        Finish();
        const MemberHeader &header = slot.member->header;
        const Replacement replacement = DecideReplacement(safe.components, display, header.mtime);
        if (!Proceeds(replacement, slot)) return;
        const std::string linkTarget = ToFileSystemName(DecodeMemberText(*header.linkTarget, header), charset_).bytes;
        target_.MakeSymlink(safe.components, linkTarget, replacement == Replacement::Replace, TimeOf(header));
        slot.outcome = Outcome::Extracted;
    }

    // Opens the file's pending copy and returns its decoding.
    std::function<void()> BeginFile(Slot &slot, const SafePath &safe, const std::string &display) {
        const MemberHeader &header = slot.member->header;
        RequireKnownMethod(header);
        slot.path = JoinComponents(safe.components);
        if (OverlapsDecoding(slot.path)) Finish();
        const Replacement replacement = DecideReplacement(safe.components, display, header.mtime);
        if (!Proceeds(replacement, slot)) return {};
        slot.replace = replacement == Replacement::Replace;
        slot.file = target_.PrepareFile(safe.components);
        progress_.StartMember(slot.member->display);
        PendingFile *file = slot.file.get();
        DecodeOutcome *outcome = slot.decoded.get();
        const int fd = archiveFd_;
        const std::string *archivePath = &archivePath_;
        Progress *progress = &progress_;
        // A new name is taken atomically by the file itself (the name was
        // free when looked at, and a member of the same path waits for this
        // one), so the worker creates, fills and names the file: for many
        // small files those calls are most of the work. Replacing a file
        // needs the look at what is there, which stays in order here.
        const bool workerNames = !slot.replace;
        return [file, outcome, fd, archivePath, &header, progress, workerNames] {
            // What goes wrong travels back whole, to be told in order.
            try {
                file->Open();
                DecodeInto(*file, fd, *archivePath, header, *progress);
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
    void SettleFront() {
        // The decoding never throws: it keeps its words.
        Slot slot = std::move(window_.PopFront([this] { progress_.Tick(); }).slot);
        if (slot.file) {
            if (slot.decoded->committed) {
                slot.outcome = Outcome::Extracted;
            } else if (slot.decoded->error) {
                TellDecodingError(slot, slot.decoded->error);
            } else {
                try {
                    slot.file->Commit(ArchivedMode(slot.member->header), TimeOf(slot.member->header), slot.replace);
                    slot.outcome = Outcome::Extracted;
                } catch (const Error &e) {
                    slot.failure = e.what();
                }
            }
            slot.file.reset();  // an uncommitted file is removed here, in order
        }
        Report(slot);
    }

    // What the worker's decoding threw, as the member's outcome.
    static void TellDecodingError(Slot &slot, const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const OperationCancelled &) {
            slot.outcome = Outcome::Stopped;
        } catch (const std::bad_alloc &) {
            slot.failure = "メモリが足りません。";
        } catch (const std::exception &e) {
            slot.failure = *e.what() != '\0' ? e.what() : "展開できませんでした。";
        } catch (...) {
            slot.failure = "展開できませんでした。";
        }
    }

    void Report(const Slot &slot) {
        for (const std::string &note : slot.notes) out_.Line(note);
        const std::string &shown = slot.member->display;
        if (!slot.failure.empty()) {
            ++failed_;
            out_.Line("失敗: " + shown + " : " + slot.failure);
            return;
        }
        switch (slot.outcome) {
            case Outcome::Extracted:
                ++extracted_;
                if (!slot.substituted.empty()) ++renamed_;
                out_.Line("展開: " + shown);
                break;
            case Outcome::Kept:
                ++kept_;
                out_.Line("残す: " + shown + " : 同じ名前のファイルが既にあるため、上書きせずに残しました。");
                break;
            case Outcome::Stopped:
                ++notDone_;
                out_.Line("中止: " + shown + " : 途中で中止したため、展開していません。");
                break;
            case Outcome::Cancelled:
                ++notDone_;
                out_.Line("中止: 上書きの確認で取り消されたため、残りのファイルは展開しません。");
                break;
            case Outcome::Pending:
            case Outcome::Left:
                break;
        }
    }

    // True when `path` is, holds or lies in a file still being decoded.
    bool OverlapsDecoding(const std::string &path) const {
        return window_.AnyWorking([&](const Slot &slot) {
            const std::string &other = slot.path;
            const std::string &shorter = other.size() < path.size() ? other : path;
            const std::string &longer = other.size() < path.size() ? path : other;
            return longer.compare(0, shorter.size(), shorter) == 0 &&
                   (longer.size() == shorter.size() || longer[shorter.size()] == '/');
        });
    }

    // Marks the slot for a member that is not to be written; true when it is.
    bool Proceeds(Replacement replacement, Slot &slot) {
        if (replacement == Replacement::Keep) slot.outcome = Outcome::Kept;
        if (replacement == Replacement::Cancel) slot.outcome = Outcome::Cancelled;
        return replacement == Replacement::WriteNew || replacement == Replacement::Replace;
    }

    Replacement DecideReplacement(const std::vector<std::string> &components, const std::string &display,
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
        const Progress::PausedClock waitingForAnAnswer(progress_);
        return overwrite_.Decide(existing != EntryKind::Nothing, display, memberTime,
                                 [&] { return target_.ModificationTime(components); });
    }

    // A file-system path as UTF-8 text for the output.
    std::string DisplayText(const std::string &fileSystemPath) { return PrintableText(locale_.ToUtf8(fileSystemPath)); }

    TargetDirectory &target_;
    const ExtractOptions &options_;
    OverwriteRule overwrite_;
    CommandOutput &out_;
    Progress &progress_;
    int archiveFd_;
    const std::string &archivePath_;
    struct stat archiveIdentity_ {};  // the archive's device and inode
    std::string charset_;
    LocaleText locale_;
    std::uint64_t extracted_ = 0;
    std::uint64_t failed_ = 0;
    std::uint64_t kept_ = 0;
    std::uint64_t renamed_ = 0;
    std::uint64_t notDone_ = 0;
    OrderedWindow<Slot> window_;  // last: destroyed first, waiting for the workers
};

// A header with its names worked out.
std::unique_ptr<Member> Describe(MemberHeader header, LocaleText &locale) {
    auto member = std::make_unique<Member>(Member{std::move(header), {}, {}});
    member->names.name = DecodeMemberText(member->header.path, member->header);
    // The shown name as it came back through the caller's charset.
    member->names.shown = locale.ToUtf8(locale.FromUtf8(ShownName(member->names.name)));
    member->display = DisplayName(member->names.name);
    return member;
}

// "3 個のファイルを展開しました。1 個は失敗しました。"
std::string ExtractionSummary(std::uint64_t extracted, std::uint64_t failed, std::uint64_t kept, std::uint64_t notDone,
                              std::uint64_t renamed) {
    std::string line = std::to_string(extracted) + " 個のファイルを展開しました。";
    if (renamed > 0) line += "うち " + std::to_string(renamed) + " 個は名前を変えました。";
    if (failed > 0) line += std::to_string(failed) + " 個は失敗しました。";
    if (kept > 0) line += std::to_string(kept) + " 個は既にあるファイルを残しました。";
    if (notDone > 0) line += std::to_string(notDone) + " 個は中止のため展開していません。";
    return line;
}

// What the selected files will take, as their headers declare it (at most
// the largest number there is: a sum of lies must not wrap round).
std::uint64_t DeclaredBytes(const std::string &archivePath, MemberSelector &selector, bool everything,
                            LocaleText &locale) {
    std::uint64_t total = 0;
    ArchiveReader reader(archivePath);
    try {
        while (std::optional<MemberHeader> header = reader.Next()) {
            if (header->isDirectory || header->linkTarget) continue;
            const std::uint64_t size = header->originalSize;
            // Names are worked out only when some are asked for.
            if (!everything && !selector.Selects(Describe(std::move(*header), locale)->names)) continue;
            total = size > UINT64_MAX - total ? UINT64_MAX : total + size;
        }
    } catch (const Error &) {
        // Said by the extraction, when it reaches the same place.
    }
    return total;
}

// Before anything is written: the refusal to say when the selected files
// cannot fit in the free space of the target's file system (a few bytes of
// archive can declare terabytes). Declared sizes can lie the other way too:
// a full disk during the extraction is still met file by file.
std::optional<std::string> SpaceRefusal(std::uint64_t needed, const TargetDirectory &target,
                                        const ExtractOptions &options) {
    const std::optional<std::uint64_t> free = options.freeBytes ? options.freeBytes(target.RootFd()) : std::nullopt;
    if (!free) return std::nullopt;
    if (needed <= *free) return std::nullopt;
    return "失敗: 展開先の空き容量が足りません (必要 " + std::to_string(needed) + " バイト、空き " +
           std::to_string(*free) + " バイト)。何も展開していません。";
}

}  // namespace

Result ExtractArchive(const ExtractArguments &arguments, OverwritePrompt &prompt, CommandOutput &out,
                      const ExtractOptions &options, Progress *progressOrNull) {
    LocaleText locale;
    std::vector<std::string> patterns;
    for (const std::string &argument : arguments.members) patterns.push_back(ArgumentText(argument, locale));
    MemberSelector selector(patterns);

    // Members stream through one at a time, so memory stays the same
    // whatever the archive holds. With names given, one walk over the
    // headers comes first: a name that some member has exactly must win over
    // its wildcard reading wherever that member stands.
    ArchiveReader reader(arguments.archive);
    if (!patterns.empty()) {
        ArchiveReader names(arguments.archive);
        try {
            while (std::optional<MemberHeader> header = names.Next()) selector.Observe(Describe(std::move(*header), locale)->names);
        } catch (const Error &) {
            // Said below, when extraction reaches the same place.
        }
    }

    const std::string directory = arguments.directory ? *arguments.directory : ArchiveDirectory(arguments.archive);
    TargetDirectory target(directory);
    const std::uint64_t declared = DeclaredBytes(arguments.archive, selector, patterns.empty(), locale);
    if (std::optional<std::string> refusal = SpaceRefusal(declared, target, options)) {
        out.Line(*refusal);
        return Result::kFailed;
    }
    Progress silent;
    Progress &progress = progressOrNull != nullptr ? *progressOrNull : silent;
    progress.Begin(declared, locale.ToUtf8(arguments.archive), "展開");
    WorkerPool pool(WorkerPool::DefaultThreads());
    std::uint64_t extracted = 0, failed = 0, kept = 0, notDone = 0, renamed = 0;
    bool cancelled = false;
    std::string readFailure;
    {
        // Member data comes from the very file whose headers are read.
        Extractor extractor(target, options, prompt, out, reader.File().Fd(), arguments.archive, pool, progress);
        try {
            while (std::optional<MemberHeader> header = reader.Next()) {
                std::unique_ptr<Member> member = Describe(std::move(*header), locale);
                if (selector.Selects(member->names)) extractor.Add(std::move(member));
            }
        } catch (const Error &e) {
            readFailure = e.what();
        }
        extractor.Finish();
        extracted = extractor.Extracted();
        failed = extractor.Failed();
        kept = extractor.Kept();
        notDone = extractor.NotDone();
        renamed = extractor.Renamed();
        cancelled = extractor.Cancelled();
    }
    try {
        target.Finish();
    } catch (const Error &e) {
        ++failed;
        out.Line("失敗: " + std::string(e.what()));
    }
    for (const std::string &unused : selector.Unused()) {
        ++failed;
        out.Line("失敗: " + unused + " : 書庫にこの名前のファイルはありません。");
    }
    if (!readFailure.empty()) out.Line("失敗: 書庫を最後まで読めません: " + readFailure);
    progress.End();
    out.Line((progress.Cancelled() ? std::string("中止しました。") : std::string()) +
             ExtractionSummary(extracted, failed, kept, notDone, renamed));
    Result result = Result::kSuccess;
    if (kept > 0) result = Worse(result, Result::kKept);
    // A file under another name than its member's is not what was asked for.
    if (failed > 0 || renamed > 0) result = Worse(result, Result::kFailed);
    if (!readFailure.empty()) result = Worse(result, Result::kDamaged);
    if (cancelled) result = Worse(result, Result::kCancelled);
    return result;
}

}  // namespace unlha32
