// Writes a new archive: each member's header, then its data, and the end
// mark. A header may be written before its data is packed and rewritten in
// place once the sizes and CRC are known (BuildHeader keeps its length).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "unlha32/base/byte_streams.h"
#include "unlha32/format/member_header.h"

namespace unlha32 {

class ArchiveWriter : public ByteSink {
public:
    // Creates (or empties) the file. Throws IoError naming it.
    explicit ArchiveWriter(const std::string &path);
    // Writes into the empty file `fd`, which it then owns; `shown` names it
    // in messages.
    ArchiveWriter(int fd, const std::string &shown);
    // Closes the file without the end mark: an archive not finished is not
    // meant to be used.
    ~ArchiveWriter() override;
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    // Appends `header` built at `level`; returns the offset it starts at.
    std::uint64_t WriteHeader(const MemberHeader &header, int level);

    // Appends member data (or any bytes, e.g. a member copied whole).
    void Write(const std::uint8_t *data, std::size_t size) override;

    // Writes `header` again over the one at `offset`. Throws Error when its
    // length differs from the header written there.
    void RewriteHeader(std::uint64_t offset, const MemberHeader &header, int level);

    // Appends the end mark (and after it whatever `epilogue` writes into the
    // sink it is given), flushes the file to disk and closes it.
    void Finish(const std::function<void(ByteSink &)> &epilogue = {});

    // Bytes written so far.
    std::uint64_t Position() const { return written_ + buffer_.size(); }

private:
    void Flush();
    void WriteAt(std::uint64_t offset, const std::uint8_t *data, std::size_t size);

    std::string path_;
    int fd_ = -1;
    std::uint64_t written_ = 0;  // bytes already in the file
    std::vector<std::uint8_t> buffer_;
    std::vector<std::pair<std::uint64_t, std::size_t>> headers_;  // offset and length of each header
};

}  // namespace unlha32
