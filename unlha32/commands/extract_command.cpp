/*
 * Extracts the selected members of an archive into a target directory. ExtractArchive first reads
 * every header, then gives the names to a MemberSelector, and then hands each selected member in
 * archive order to one Extractor. The Extractor keeps the overwrite answers (overwrite all,
 * cancelled) from member to member. Each file member is decoded from its byte range of an archive
 * descriptor opened once. Its length and CRC are checked through CheckingSink before the
 * PendingFile is committed. Every failure is counted and reported in the output, and the result is
 * 0 only when nothing failed.
 */
#include "unlha32/commands/extract_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "unlha32/codec/crc16.h"
#include "unlha32/codec/decoder.h"
#include "unlha32/commands/archive_range_source.h"
#include "unlha32/commands/locale_text.h"
#include "unlha32/commands/member_selector.h"
#include "unlha32/commands/shown_name.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/member_names.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/platform/charset_converter.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/member_path.h"
#include "unlha32/platform/target_directory.h"

namespace unlha32 {

namespace {

// Pairs a header with its UTF-8 name and its display form, both made once during the header walk.
struct Member {
    MemberHeader header;
    SelectableMember names;  // UTF-8 name and shown name
};

// Counts and checksums the bytes on their way into the file.
class CheckingSink : public ByteSink {
public:
    // Only a reference is kept; the wrapped sink must outlive this one.
    explicit CheckingSink(ByteSink &inner) : inner_(inner) {}
    void Write(const std::uint8_t *data, std::size_t size) override {
        crc_ = Crc16(crc_, data, size);
        count_ += size;
        inner_.Write(data, size);
    }
    std::uint16_t Crc() const { return crc_; }
    std::uint64_t Count() const { return count_; }

private:
    ByteSink &inner_;
    std::uint16_t crc_ = 0;
    std::uint64_t count_ = 0;
};

// Closes the archive's data descriptor on every way out.
class ReadFd {
public:
    // O_CLOEXEC keeps the descriptor out of any child process. A failed open throws with the errno
    // of that open.
    explicit ReadFd(const std::string &path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw SystemFailure(path, "を開けません", errno);
    }
    ~ReadFd() { close(fd_); }
    ReadFd(const ReadFd &) = delete;
    ReadFd &operator=(const ReadFd &) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// A member's name as the file system stores it: in the locale's character
// set where the name has a form there, else (a "C" locale, a character the
// set lacks) in UTF-8, which is what Linux file systems hold in practice.
std::string FileSystemName(const std::string &utf8, bool localeIsUtf8, const std::string &charset) {
    // A UTF-8 locale needs no conversion; a name that fails to convert stays in UTF-8 rather than
    // losing characters.
    if (localeIsUtf8) return utf8;
    std::optional<std::string> converted = ConvertCharset(utf8, "UTF-8", charset.c_str());
    return converted ? *converted : utf8;
}

// A member name given on the command line, as UTF-8 for matching.
std::string ArgumentText(const std::string &bytes, LocaleText &locale) {
    // The locale reading wins when the bytes are valid there. Otherwise bytes that are valid UTF-8
    // are kept as they are. Anything else is converted anyway, with '?' for what does not convert.
    if (locale.IsValid(bytes)) return locale.ToUtf8(bytes);
    if (IsValidUtf8(bytes)) return bytes;
    return locale.ToUtf8(bytes);
}

std::optional<mode_t> PermissionBits(const MemberHeader &header) {
    // Only the permission bits are passed on, so a stored mode of 0100755 gives 0755 and setuid,
    // setgid, sticky and type bits are dropped. A header without a Unix mode gives nothing.
    if (!header.unixMode) return std::nullopt;
    return static_cast<mode_t>(*header.unixMode & 0777);
}

enum class Outcome { Extracted, Kept, Cancelled };

// One Extractor serves the whole command, so an "overwrite all" or "cancel" answer applies to
// every later member.
class Extractor {
public:
    Extractor(TargetDirectory &target, OverwritePrompt &prompt, CommandOutput &out, int archiveFd,
              const std::string &archivePath)
        : target_(target), prompt_(prompt), out_(out), archiveFd_(archiveFd), archivePath_(archivePath),
          localeIsUtf8_(LocaleIsUtf8()), charset_(LocaleCharset()) {}

    // Returns Kept when the user skips an existing file, Cancelled when the user cancels, and
    // otherwise Extracted. Any other failure is thrown as an Error for the caller to count.
    Outcome Extract(const Member &member) {
        const MemberHeader &header = member.header;
        SafePath safe;
        try {
            // Sanitising runs on the file-system form of the name, so parts that would leave the
            // target are removed from the bytes that are actually created.
            safe = SanitizeMemberPath(FileSystemName(member.names.name, localeIsUtf8_, charset_));
        } catch (const InvalidMemberPath &) {
            // A folder entry without a usable name (some Unix tools store
            // the archive's top as an empty name) is the target itself,
            // which is there already.
            if (header.isDirectory && !header.linkTarget) return Outcome::Extracted;
            throw;
        }
        const std::string display = DisplayText(target_.DisplayPath(safe.components));
        if (safe.droppedParts) {
            out_.Line("注意: " + member.names.shown + " の書庫の外を指す部分を取り除き、" + display + " に展開します。");
        }
        // Links are handled before the method check because they carry no data to decode.
        if (header.linkTarget) {
            std::optional<bool> replace = MayReplace(safe.components, display);
            // MayReplace gives nothing for both Skip and Cancel; cancelled_ tells them apart.
            if (!replace) return cancelled_ ? Outcome::Cancelled : Outcome::Kept;
            std::string linkTarget = FileSystemName(DecodeMemberText(*header.linkTarget, header), localeIsUtf8_, charset_);
            target_.MakeSymlink(safe.components, linkTarget, *replace);
            return Outcome::Extracted;
        }
        if (header.isDirectory) {
            target_.MakeDirectory(safe.components, PermissionBits(header), header.mtime);
            return Outcome::Extracted;
        }
        // Checked before MayReplace so the user is never asked about a file that could not be
        // written anyway.
        if (!CanDecode(header.method)) {
            throw UnsupportedMethod("圧縮方式 " + ShownText(header.method) + " には対応していません。");
        }
        std::optional<bool> replace = MayReplace(safe.components, display);
        if (!replace) return cancelled_ ? Outcome::Cancelled : Outcome::Kept;

        std::unique_ptr<PendingFile> file = target_.BeginFile(safe.components);
        CheckingSink sink(*file);
        ArchiveRangeSource source(archiveFd_, archivePath_, header.dataOffset, header.compressedSize);
        DecodeMember(header.method, source, header.originalSize, sink);
        // The length check comes first, so a short or long result is reported as such and not as a
        // CRC mismatch.
        if (sink.Count() != header.originalSize) {
            throw CorruptArchive("展開したデータの長さが書庫の記録と一致しません。");
        }
        if (sink.Crc() != header.crc) {
            throw CorruptArchive("CRC が一致しません (データが壊れています)。");
        }
        // Commit is reached only after both checks pass; a throw above leaves the file
        // uncommitted.
        file->Commit(PermissionBits(header), header.mtime, *replace);
        return Outcome::Extracted;
    }

private:
    // Whether to write over what sits at `components`: false to write only
    // where nothing is, true to replace, nothing to leave the member out.
    std::optional<bool> MayReplace(const std::vector<std::string> &components, const std::string &display) {
        // Order matters: a free path needs no question, a folder or special file is an error, and
        // an earlier "overwrite all" answer skips the prompt.
        EntryKind existing = target_.Existing(components);
        if (existing == EntryKind::Nothing) return false;
        if (existing == EntryKind::Directory || existing == EntryKind::Other) {
            throw IoError(display + " には同じ名前のフォルダ (または特殊なファイル) があるため、展開できません。");
        }
        if (overwriteAll_) return true;
        switch (prompt_.Ask(display)) {
            case OverwriteChoice::Overwrite: return true;
            // Remembered in overwriteAll_, so every later existing file is replaced without
            // asking.
            case OverwriteChoice::OverwriteAll: overwriteAll_ = true; return true;
            case OverwriteChoice::Skip: return std::nullopt;
            case OverwriteChoice::Cancel: cancelled_ = true; return std::nullopt;
        }
        return std::nullopt;
    }

    // A file-system path as UTF-8 text for the output.
    std::string DisplayText(const std::string &fileSystemPath) { return locale_.ToUtf8(fileSystemPath); }

    TargetDirectory &target_;
    OverwritePrompt &prompt_;
    CommandOutput &out_;
    int archiveFd_;
    const std::string &archivePath_;
    bool localeIsUtf8_;
    std::string charset_;
    LocaleText locale_;
    bool overwriteAll_ = false;
    bool cancelled_ = false;
};

}  // namespace

// Returns 0 when every selected member was extracted and nothing else failed, and 1 otherwise.
int ExtractArchive(const ExtractArguments &arguments, OverwritePrompt &prompt, CommandOutput &out) {
    LocaleText locale;

    // The whole header walk comes first: names that some member has exactly
    // must win over wildcard readings, and a broken archive is reported
    // whatever was selected.
    std::vector<Member> members;
    // A header error stops the walk but not the command. Members read before it are still
    // extracted, and the error is reported last.
    std::string readFailure;
    {
        ArchiveReader reader(arguments.archive);
        try {
            while (std::optional<MemberHeader> header = reader.Next()) {
                Member member{std::move(*header), {}};
                member.names.name = DecodeMemberText(member.header.path, member.header);
                // The shown name as it came back through the caller's charset.
                member.names.shown = locale.ToUtf8(locale.FromUtf8(ShownName(member.names.name)));
                members.push_back(std::move(member));
            }
        } catch (const Error &e) {
            readFailure = e.what();
        }
    }

    std::vector<std::string> patterns;
    // Patterns are converted to UTF-8 so they compare with the decoded member names.
    for (const std::string &argument : arguments.members) patterns.push_back(ArgumentText(argument, locale));
    std::vector<SelectableMember> names;
    names.reserve(members.size());
    for (const Member &member : members) names.push_back(member.names);
    MemberSelector selector(patterns, names);

    // With no directory given, members go next to the archive ("./" for a bare file name).
    const std::string directory = arguments.directory ? *arguments.directory : ArchiveDirectory(arguments.archive);
    TargetDirectory target(directory);
    // Opened only after ArchiveReader's scope ends; every member's data is read through this one
    // descriptor.
    ReadFd archive(arguments.archive);
    Extractor extractor(target, prompt, out, archive.Get(), arguments.archive);

    std::uint64_t extracted = 0, failed = 0;
    bool cancelled = false;
    for (const Member &member : members) {
        if (!selector.Selects(member.names)) continue;
        // After a cancel, each remaining selected member counts as failed without a line of its
        // own.
        if (cancelled) {
            ++failed;
            continue;
        }
        try {
            switch (extractor.Extract(member)) {
                case Outcome::Extracted:
                    ++extracted;
                    out.Line("展開: " + member.names.shown);
                    break;
                case Outcome::Kept:
                    ++failed;
                    out.Line("失敗: " + member.names.shown + " : 同じ名前のファイルが既にあるため、上書きせずに残しました。");
                    break;
                case Outcome::Cancelled:
                    ++failed;
                    cancelled = true;
                    out.Line("中止: 上書きの確認で取り消されたため、残りのファイルは展開しません。");
                    break;
            }
        } catch (const Error &e) {
            ++failed;
            out.Line("失敗: " + member.names.shown + " : " + e.what());
        }
    }
    try {
        // A failure while finishing the target directory counts as one more failure.
        target.Finish();
    } catch (const Error &e) {
        ++failed;
        out.Line("失敗: " + std::string(e.what()));
    }
    // Each pattern that matched no member counts as a failure.
    for (const std::string &unused : selector.Unused()) {
        ++failed;
        out.Line("失敗: " + ShownText(unused) + " : 書庫にこの名前のファイルはありません。");
    }
    if (!readFailure.empty()) {
        ++failed;
        out.Line("失敗: 書庫を最後まで読めません: " + readFailure);
    }
    // Example: three selected members where the second is cancelled gives "1 … 2 個は失敗しました", and
    // the result is 1.
    out.Line(std::to_string(extracted) + " 個のファイルを展開しました。" +
             (failed > 0 ? std::to_string(failed) + " 個は失敗しました。" : std::string()));
    return failed == 0 ? 0 : 1;
}

}  // namespace unlha32
