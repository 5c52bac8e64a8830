#include "unlha32/extract/checked_decode.h"

#include "unlha32/base/error.h"
#include "unlha32/base/printable_text.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/codec/decode/decoder.h"
#include "unlha32/pipeline/archive_range_source.h"
#include "unlha32/pipeline/overlapped_sink.h"

namespace unlha32 {

namespace {

// From this size on, a member's checksum and writing run on a thread of
// their own beside its decoding: a big member is otherwise one core's work
// from start to end, while the thread costs next to nothing at this size.
constexpr std::uint64_t kOverlapFrom = 4 << 20;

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

class DiscardingSink : public ByteSink {
public:
    void Write(const std::uint8_t *, std::size_t) override {}
};

}  // namespace

void RequireKnownMethod(const MemberHeader &header) {
    if (!header.knownMethod) throw UnsupportedMethod("圧縮方式 " + ShownText(header.method) + " には対応していません。");
}

void DecodeChecked(const ArchiveData &archive, const MemberHeader &header, ByteSink &out, Progress &progress) {
    RequireKnownMethod(header);
    CheckingSink sink(out, progress);
    ArchiveRangeSource source(archive.fd, archive.path, header.dataOffset, header.compressedSize);
    if (header.originalSize >= kOverlapFrom) {
        OverlappedSink overlapped(sink);
        DecodeMember(*header.knownMethod, source, header.originalSize, overlapped);
        overlapped.Finish();
    } else {
        DecodeMember(*header.knownMethod, source, header.originalSize, sink);
    }
    if (sink.Count() != header.originalSize) throw CorruptArchive("展開したデータの長さが書庫の記録と一致しません。");
    if (header.crcStored && sink.Crc() != header.crc) throw CorruptArchive("CRC が一致しません (データが壊れています)。");
}

void CheckData(const ArchiveData &archive, const MemberHeader &header, Progress &progress) {
    DiscardingSink discard;
    DecodeChecked(archive, header, discard, progress);
}

}  // namespace unlha32
