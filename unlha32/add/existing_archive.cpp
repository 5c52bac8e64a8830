#include "unlha32/add/existing_archive.h"

#include <algorithm>
#include <optional>

#include "unlha32/base/error.h"
#include "unlha32/format/damage_line.h"
#include "unlha32/format/member_names.h"

namespace unlha32 {

ExistingArchive::ExistingArchive(const std::string &path, std::optional<NameCharset> names) : reader_(path) {
    reader_.AssumeNames(names);
    // "A" never rewrites what it cannot read whole: damage that members
    // follow, or that lies after the end mark, is refused here.
    reader_.ReadPastDamage([](const SkippedBytes &skipped) { throw CorruptArchive(DamageLine(skipped)); });
    while (std::optional<MemberHeader> header = reader_.Next()) {
        if (header->dataOffset + header->compressedSize > reader_.File().Size()) {
            throw CorruptArchive("書庫が途中で切れています (" + std::to_string(header->headerOffset) +
                                 " バイト目からのメンバーのデータが足りません)。");
        }
        ExistingMember member;
        member.name = DecodeMemberText(header->path, *header);
        member.header = std::move(*header);
        members_.push_back(std::move(member));
    }
    // After the last member comes the end mark (a 0 byte), if anything.
    const std::uint64_t end = members_.empty() ? 0 : members_.back().header.dataOffset + members_.back().header.compressedSize;
    epilogue_ = std::min(end + 1, reader_.File().Size());
    // A file with no member is taken as an archive only when it is empty or
    // just the end mark: anything else is not ours to replace.
    if (members_.empty() && reader_.File().Size() > 0) {
        std::uint8_t first = 0xFF;
        if (reader_.File().Size() > 1 || reader_.File().ReadAt(0, &first, 1) != 1 || first != 0) {
            throw CorruptArchive("LHA の書庫ではありません。");
        }
    }
}

void ExistingArchive::CopyPrologue(ByteSink &out) const {
    if (!members_.empty()) CopyRange(0, members_.front().header.headerOffset, out);
}

void ExistingArchive::CopyMember(const ExistingMember &member, ByteSink &out) const {
    const MemberHeader &h = member.header;
    CopyRange(h.headerOffset, h.dataOffset + h.compressedSize - h.headerOffset, out);
}

void ExistingArchive::CopyEpilogue(ByteSink &out) const {
    if (!members_.empty()) CopyRange(epilogue_, reader_.File().Size() - epilogue_, out);
}

void ExistingArchive::CopyRange(std::uint64_t offset, std::uint64_t size, ByteSink &out) const {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 20)));
    while (size > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
        const std::size_t got = reader_.File().ReadAt(offset, buffer.data(), want);
        if (got == 0) throw CorruptArchive("書庫が途中で切れています。");
        out.Write(buffer.data(), got);
        offset += got;
        size -= got;
    }
}

}  // namespace unlha32
