#include "unlha32/add/member_packer.h"

#include "unlha32/codec/methods.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "unlha32/codec/crc16.h"
#include "unlha32/codec/encode/encoder.h"
#include "unlha32/format/member_names.h"
#include "unlha32/format/name_charset.h"
#include "unlha32/platform/io_failure.h"
#include "unlha32/platform/unique_fd.h"

namespace unlha32 {

namespace {

// A file's bytes, counted and checksummed on their way out.
class FileSource : public ByteSource {
public:
    // The file the walk saw, reached again the way it found it;
    // `progress`, when given, counts the bytes read.
    FileSource(const InputEntry &entry, const std::string &shown, Progress *progress = nullptr)
        : shown_(shown), progress_(progress), fd_(OpenInputFile(entry, shown)) {}

    std::size_t Read(std::uint8_t *buffer, std::size_t max) override {
        while (true) {
            const ssize_t n = ::read(fd_.Get(), buffer, max);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw SystemFailure(shown_, "を読み込めません", errno);
            if (progress_ != nullptr) progress_->Count(static_cast<std::uint64_t>(n));
            crc_ = Crc16(crc_, buffer, static_cast<std::size_t>(n));
            count_ += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
    }

    std::uint16_t Crc() const { return crc_; }
    std::uint64_t Count() const { return count_; }

private:
    const std::string &shown_;
    Progress *progress_;
    UniqueFd fd_;
    std::uint16_t crc_ = 0;
    std::uint64_t count_ = 0;
};

// Thrown by LimitedSink once the compressed data is as long as the file:
// storing the file then costs less, so compressing stops there.
struct NoGain {};

class LimitedSink : public ByteSink {
public:
    LimitedSink(ByteSink &inner, std::uint64_t limit) : inner_(inner), limit_(limit) {}
    void Write(const std::uint8_t *data, std::size_t size) override {
        count_ += size;
        if (count_ >= limit_) throw NoGain{};
        inner_.Write(data, size);
    }

private:
    ByteSink &inner_;
    std::uint64_t limit_;
    std::uint64_t count_ = 0;
};

void ReadToEnd(FileSource &source) {
    std::vector<std::uint8_t> buffer(1u << 18);
    while (source.Read(buffer.data(), buffer.size()) > 0) {
    }
}

// The file's bytes straight into the archive, checked against what packing saw.
void CopyStored(const PackedMember &member, const InputEntry &entry, const std::string &shown, ByteSink &out) {
    FileSource source(entry, shown);
    std::vector<std::uint8_t> buffer(1u << 18);
    while (std::size_t n = source.Read(buffer.data(), buffer.size())) {
        if (source.Count() > member.header.originalSize) break;
        out.Write(buffer.data(), n);
    }
    if (source.Count() != member.header.originalSize || source.Crc() != member.header.crc) {
        throw IoError("「" + shown + "」が書庫に入れている間に変更されました。");
    }
}

// Stores the member's names (path, and a link's target) in code page 932
// when both have a form there and the settings allow; false, with nothing
// stored, when they do not.
bool StoreNamesInCodePage932(const InputEntry &entry, NewNameCharset charset, MemberHeader &header) {
    if (charset == NewNameCharset::Utf8) return false;
    // Readers take a '\\' in an MS-DOS name for a separator; under the Unix
    // OS ID it stays part of the name.
    if (entry.name.find('\\') != std::string::npos) return false;
    EncodedName name = EncodeMemberName(entry.name);
    if (name.osId != kShiftJisNameOsId) return false;
    std::optional<std::string> target;
    if (entry.kind == InputKind::Symlink) {
        EncodedName encoded = EncodeMemberName(entry.linkTarget);
        if (encoded.osId != kShiftJisNameOsId) return false;
        target = std::move(encoded.bytes);
    }
    header.path = std::move(name.bytes);
    header.linkTarget = std::move(target);
    header.osId = kShiftJisNameOsId;
    header.codePage = kShiftJisCodePage;
    return true;
}

}  // namespace

void UseMethod(MemberHeader &header, Method method) {
    header.knownMethod = method;
    header.method = std::string(InfoOf(method).headerId);
}

MemberHeader HeaderFor(const InputEntry &entry, NewNameCharset charset) {
    MemberHeader header;
    if (!StoreNamesInCodePage932(entry, charset, header)) {
        header.path = entry.name;
        if (entry.kind == InputKind::Symlink) header.linkTarget = entry.linkTarget;
        header.osId = kUtf8NameOsId;
        header.codePage = kUtf8CodePage;
    }
    header.isDirectory = entry.kind == InputKind::Directory;
    if (entry.kind == InputKind::File) {
        UseMethod(header, Method::Lh0);
    } else {
        header.method = "-lhd-";
    }
    header.mtime = entry.st.st_mtim.tv_sec;
    header.mtimeNanoseconds = static_cast<std::uint32_t>(entry.st.st_mtim.tv_nsec);
    header.unixMode = static_cast<std::uint16_t>(entry.st.st_mode & 0xFFFF);
    header.uid = static_cast<std::uint16_t>(entry.st.st_uid & 0xFFFF);
    header.gid = static_cast<std::uint16_t>(entry.st.st_gid & 0xFFFF);
    return header;
}

PackedMember PackEntry(const InputEntry &entry, const LibrarySettings &settings,
                       const std::string &shown, const std::string &spillFolder, Progress &progress) {
    PackedMember member;
    member.header = HeaderFor(entry, settings.nameCharset);
    if (entry.kind != InputKind::File) return member;

    FileSource source(entry, shown, &progress);
    if (settings.method == Method::Lh0 || entry.st.st_size == 0) {
        ReadToEnd(source);
    } else {
        auto compressed = std::make_unique<SpillBuffer>(spillFolder);
        LimitedSink limited(*compressed, static_cast<std::uint64_t>(entry.st.st_size));
        bool gain = true;
        try {
            EncodeMember(settings.method, source, limited, settings.compression);
        } catch (const NoGain &) {
            gain = false;
            ReadToEnd(source);
        }
        // A file that grew since it was looked at may still not shrink.
        if (gain && compressed->Size() < source.Count()) {
            UseMethod(member.header, settings.method);
            member.compressed = std::move(compressed);
        }
    }
    member.header.originalSize = source.Count();
    member.header.compressedSize = member.compressed ? member.compressed->Size() : source.Count();
    member.header.crc = source.Crc();
    return member;
}

void WritePackedMember(const PackedMember &member, const InputEntry &entry, const std::string &shown, int level,
                       ArchiveWriter &writer) {
    writer.WriteHeader(member.header, level);
    if (member.compressed) {
        member.compressed->CopyTo(writer);
    } else if (entry.kind == InputKind::File && member.header.originalSize > 0) {
        CopyStored(member, entry, shown, writer);
    }
}

}  // namespace unlha32
