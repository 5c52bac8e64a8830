// Builds the fuzz targets' starting corpora from real archives and from small
// archives written here with the library's own header writer:
//   make_seeds OUT_DIR [ARCHIVE...]
// OUT_DIR/archives gets every archive (for the header walk, "L" and "E");
// OUT_DIR/decode_<family> gets each member's data behind the decoder targets'
// four-byte prefix (method within the family, original size).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "unlha32/test_support/encoding.h"
#include "unlha32/test_support/pmarc_encoders.h"
#include "unlha32/test_support/raw_headers.h"
#include "unlha32/test_support/small_encoders.h"
#include "unlha32/codec/crc16.h"
#include "unlha32/codec/decode/output_window.h"
#include "unlha32/codec/methods.h"
#include "unlha32/base/error.h"
#include "unlha32/format/archive_reader.h"
#include "unlha32/format/header_writer.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Archives larger than this are not copied into the corpus, and members whose compressed data
// exceeds it give no decoder seed.
constexpr std::uint64_t kMaxSeed = 256 * 1024;

// The folder this family's decoder seeds go into. A seed's first byte is the position of its
// method in `methods`: within decode_lh5, for example, 1 means Lh5.
struct Family {
    const char *folder;
    // In the order of the fuzz target's own list: a seed's first byte picks one.
    std::vector<unlha32::Method> methods;
};

using unlha32::Method;
// No method appears in two families, so each member gives at most one seed. LongMatchesAtChunkEnds
// uses only the first family.
const std::vector<Family> kFamilies = {
    {"decode_lh5", {Method::Lh4, Method::Lh5, Method::Lh6, Method::Lh7, Method::Lk7}},
    {"decode_lh1", {Method::Lh1}},
    {"decode_larc", {Method::Lzs, Method::Lz5}},
    {"decode_stored", {Method::Lh0, Method::Lz4, Method::Pm0}},
    {"decode_pmarc", {Method::Pm1, Method::Pm2}},
};

// Counts every file Save writes and every archive copied in main; main prints it at the end.
int seedCount = 0;


// Creates the folder as needed and replaces any earlier file of the same name.
void Save(const fs::path &folder, const std::string &name, const Bytes &bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    ++seedCount;
}

// Writes one decoder seed per member whose method is in a family. A CorruptArchive or other Error
// stops the walk, but seeds already written for that archive stay.
void SplitMembers(const fs::path &out, const fs::path &archive, const std::string &tag) {
    try {
        unlha32::ArchiveReader reader(archive.string());
        // Counts every member, skipped ones too, so a seed's name gives its member's position in
        // the archive.
        int index = 0;
        while (auto header = reader.Next()) {
            ++index;
            // The prefix carries the original size in three bytes; members of 1 MiB or more are
            // left out, as are those with more than kMaxSeed bytes of data.
            if (header->compressedSize > kMaxSeed || header->originalSize >= (1u << 20)) continue;
            for (const Family &family : kFamilies) {
                for (std::size_t m = 0; m < family.methods.size(); ++m) {
                    if (family.methods[m] != header->knownMethod) continue;
                    // Little-endian original size after the method byte: Lh5 (position 1) with
                    // original size 0x012345 gives 01 45 23 01.
                    Bytes seed{static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(header->originalSize),
                               static_cast<std::uint8_t>(header->originalSize >> 8),
                               static_cast<std::uint8_t>(header->originalSize >> 16)};
                    seed.resize(4 + header->compressedSize);
                    std::size_t got = reader.File().ReadAt(header->dataOffset, seed.data() + 4,
                                                           header->compressedSize);
                    // ReadAt can return fewer bytes than the header declares when the file is cut
                    // short. The seed keeps only what was read.
                    seed.resize(4 + got);
                    Save(out / family.folder, tag + "-" + std::to_string(index), seed);
                }
            }
        }
    } catch (const unlha32::Error &e) {
        std::fprintf(stderr, "make_seeds: %s: %s\n", archive.c_str(), e.what());
    }
}

// A stored member with a fixed time and OS byte, so the built archives come out the same on every
// run. Callers change the method and flags.
unlha32::MemberHeader Header(const std::string &path) {
    unlha32::MemberHeader h;
    h.method = "-lh0-";
    h.path = path;
    h.mtime = 1262304000;
    h.osId = 'U';
    return h;
}

// Sizes and CRC-16 come from `data` itself, so every built header matches its data. The data
// follows unchanged because these members are stored (-lh0-) or empty.
void Append(Bytes &archive, unlha32::MemberHeader h, const std::string &data, int level) {
    h.compressedSize = h.originalSize = data.size();
    h.crc = unlha32::Crc16(0, reinterpret_cast<const std::uint8_t *>(data.data()), data.size());
    Bytes header = unlha32::BuildHeader(h, level);
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), data.begin(), data.end());
}

// Streams whose longest matches start at and around the last bytes of the
// decoders' output chunk, where a window without room for its method's
// longest match would be written past its end: a few literals, then
// nothing but longest matches.
void LongMatchesAtChunkEnds(const fs::path &out) {
    const Family &family = kFamilies.front();
    for (std::size_t m = 0; m < family.methods.size(); ++m) {
        const unlha32::MethodInfo *method = &unlha32::InfoOf(family.methods[m]);
        const std::size_t longest = method->longestMatch;
        const std::size_t chunk = unlha32::OutputWindow::kChunk;
        for (std::size_t shift : {0u, 1u, 7u, 100u}) {
            // Makes literals ≡ chunk − shift (mod longest), in the range 1..longest, so one match
            // ends exactly `shift` bytes before the chunk's end. With a chunk of 100, longest 30
            // and shift 7: 92 % 30 + 1 = 3, and 3 + 3·30 = 93 = 100 − 7.
            const std::size_t literals = (chunk - 1 - shift) % longest + 1;
            // Enough matches to run past the chunk's end by at least two more longest matches.
            const std::size_t matches = chunk / longest + 3;
            // The decoded length, written into the seed's prefix.
            const std::size_t size = literals + matches * longest;
            const Bytes stream = unlha32::test::LongestMatchesAfter(*method, static_cast<unsigned>(literals),
                                                                        static_cast<unsigned>(matches));
            Bytes seed{static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                       static_cast<std::uint8_t>(size >> 16)};
            seed.insert(seed.end(), stream.begin(), stream.end());
            // Characters 1 to 3 of the method's id, e.g. "lh5" from "-lh5-".
            Save(out / family.folder, "long-matches-" + std::string(method->id.substr(1, 3)) + "-" + std::to_string(shift), seed);
        }
    }
}

// An archive as PMarc writes it (level 0, a comment where the OS's extension
// would be, 0x1A after the end) and the same behind its self-extracting
// program.
void PmarcArchives(const fs::path &out) {
    const std::string text = "PMarc for CP/M and MSX-DOS: the same words, the same words again.\r\n";
    const Bytes data(text.begin(), text.end());
    const auto member = [&](const char *method, const char *name, const Bytes &packed, const std::string &comment) {
        Bytes m = unlha32::test::Level0Header(method, name, static_cast<std::uint32_t>(packed.size()),
                                              static_cast<std::uint32_t>(data.size()),
                                              unlha32::Crc16(0, data.data(), data.size()), comment);
        m.insert(m.end(), packed.begin(), packed.end());
        return m;
    };
    Bytes archive = unlha32::test::Concat({member("-pm0-", "A.TXT", data, ""),
                                           member("-pm1-", "B.TXT", unlha32::test::EncodePm1(data), "A comment."),
                                           member("-pm2-", "C.TXT", unlha32::test::EncodePm2(data), "")});
    // The zero byte ends the member list; the 0x1A bytes after it pad the archive to a multiple of
    // 128, e.g. 250 bytes to 256.
    archive.push_back(0);
    archive.resize((archive.size() + 127) / 128 * 128, 0x1A);
    Save(out / "archives", "built-pmarc", archive);
    // These bytes become the data of a -pms- member with original size and CRC 0. The full archive
    // follows that member.
    const Bytes program(300, 0xC3);
    Save(out / "archives", "built-pmarc-sfx",
         unlha32::test::Concat({unlha32::test::Level0Header("-pms-", "PMEXT", static_cast<std::uint32_t>(program.size()), 0, 0),
                                program, archive}));
}

// Small archives with the shapes that matter for extraction: folders, links,
// names that try to leave the target, empty members, every header level.
void BuiltArchives(const fs::path &out) {
    // One set of archives per header level, 0 to 2. Link members are added only for levels 1 and
    // 2.
    for (int level = 0; level <= 2; ++level) {
        Bytes a;
        Append(a, Header("a.txt"), "hello, world\n", level);
        unlha32::MemberHeader dir = Header("sub");
        dir.method = "-lhd-";
        dir.isDirectory = true;
        // POSIX mode bits: 040755 marks a directory, 0120777 below marks a symbolic link.
        dir.unixMode = 040755;
        Append(a, dir, "", level);
        Append(a, Header("sub/b.txt"), std::string(300, 'b'), level);
        Append(a, Header("empty"), "", level);
        if (level > 0) {
            unlha32::MemberHeader link = Header("sub/link");
            link.method = "-lhd-";
            link.linkTarget = "../a.txt";
            link.unixMode = 0120777;
            Append(a, link, "", level);
        }
        a.push_back(0);
        Save(out / "archives", "built-level" + std::to_string(level), a);

        // Names that point upward, absolute paths and drive letters, plus a link two levels up
        // with a member written through it. extract_fuzzer aborts if anything appears beside its
        // target.
        Bytes hostile;
        Append(hostile, Header("../up.txt"), "up", level);
        Append(hostile, Header("/abs.txt"), "abs", level);
        Append(hostile, Header("c:\\drive.txt"), "drive", level);
        if (level > 0) {
            unlha32::MemberHeader link = Header("out");
            link.method = "-lhd-";
            link.linkTarget = "../..";
            Append(hostile, link, "", level);
            Append(hostile, Header("out/x.txt"), "through", level);
        }
        hostile.push_back(0);
        Save(out / "archives", "built-hostile-level" + std::to_string(level), hostile);
    }
    // The end marker alone: an archive with no members.
    Save(out / "archives", "built-empty", Bytes{0});
    PmarcArchives(out);
}

// The methods that only other tools write, made here by the small encoders
// of the codec tests: runs, text, and runs that reach across the decoders'
// output chunk.
void ReadOnlyMethodStreams(const fs::path &out) {
    // `methodInFamily` must equal the method's position in its kFamilies entry: pm2 is 1 because
    // Pm2 comes second in decode_pmarc.
    struct Stream {
        const char *folder;
        std::uint8_t methodInFamily;
        const char *name;
        Bytes (*encode)(const Bytes &);
    };
    const Stream streams[] = {
        {"decode_lh1", 0, "lh1", unlha32::test::EncodeLh1},
        {"decode_larc", 0, "lzs", unlha32::test::EncodeLzs},
        {"decode_larc", 1, "lz5", unlha32::test::EncodeLz5},
        {"decode_pmarc", 0, "pm1", [](const Bytes &data) { return unlha32::test::EncodePm1(data); }},
        {"decode_pmarc", 1, "pm2", [](const Bytes &data) { return unlha32::test::EncodePm2(data); }},
    };
    const std::string text = "Archives from old floppies: the same words, the same words again, and once more.\n";
    // A seed's name ends with its input's position here. The second input crosses the decoders'
    // output chunk with one long run; the third is a single zero byte.
    const std::vector<Bytes> inputs = {
        Bytes(text.begin(), text.end()),
        Bytes(unlha32::OutputWindow::kChunk + 40, 'q'),
        Bytes{0},
        // Past every point where -pm1-'s codes widen and -pm2-'s are sent again.
        unlha32::test::MixedBytes(40000, 9),
    };
    for (const Stream &stream : streams) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const Bytes &data = inputs[i];
            const Bytes encoded = stream.encode(data);
            // The prefix keeps only the low 24 bits of the size; every input here fits.
            Bytes seed{stream.methodInFamily, static_cast<std::uint8_t>(data.size()),
                       static_cast<std::uint8_t>(data.size() >> 8), static_cast<std::uint8_t>(data.size() >> 16)};
            seed.insert(seed.end(), encoded.begin(), encoded.end());
            Save(out / stream.folder, std::string("small-") + stream.name + "-" + std::to_string(i), seed);
        }
    }
}

}  // namespace

// Exits with 2 when OUT_DIR is missing. Archives named after OUT_DIR are copied and split in the
// order given.
int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds OUT_DIR [ARCHIVE...]\n");
        return 2;
    }
    const fs::path out = argv[1];
    BuiltArchives(out);
    LongMatchesAtChunkEnds(out);
    ReadOnlyMethodStreams(out);
    // Splits the built archives too, so they also give decoder seeds. This runs before any archive
    // from the command line is copied into the folder.
    for (const auto &built : fs::directory_iterator(out / "archives"))
        SplitMembers(out, built.path(), built.path().filename().string());
    for (int i = 2; i < argc; ++i) {
        const fs::path archive = argv[i];
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(archive, ec);
        // The argument's position in the name keeps archives with the same file name apart.
        std::string tag = std::to_string(i - 1) + "-" + archive.filename().string();
        // An archive over kMaxSeed, or one whose size cannot be read, is not copied; SplitMembers
        // still reads it.
        if (!ec && size <= kMaxSeed) fs::copy_file(archive, out / "archives" / tag,
                                                   fs::copy_options::overwrite_existing, ec);
        if (!ec) ++seedCount;
        SplitMembers(out, archive, tag);
    }
    std::printf("%d seeds in %s\n", seedCount, out.c_str());
    return 0;
}
