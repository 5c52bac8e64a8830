#include "unlha32/test_support/test_archive.h"

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "unlha32/codec/crc16.h"
#include "unlha32/dispatch/run_command.h"

namespace unlha32::test {

namespace {

void Put16(std::string &out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string &out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
std::uint16_t CrcOf(const std::string &bytes) {
    return Crc16(0, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

std::string Level2Header(const TestMember &m, const std::string &method, std::uint16_t crc) {
    std::vector<std::string> extensions;
    std::string storedName = m.name;
    if (m.linkTarget) storedName += "|" + *m.linkTarget;
    if (m.directory) {
        // A folder keeps its path in the folder extension, 0xFF-separated.
        std::string dir = storedName;
        for (char &c : dir) if (c == '/') c = static_cast<char>(0xFF);
        extensions.push_back(std::string(1, '\x02') + dir + '\xFF');
    } else {
        extensions.push_back(std::string(1, '\x01') + storedName);
    }
    if (m.unixMode) {
        std::string e(1, '\x50');
        Put16(e, *m.unixMode);
        extensions.push_back(e);
    }
    extensions.push_back(std::string("\x00\x00\x00", 3));  // common header: CRC filled in below
    std::size_t total = 26;
    for (const std::string &e : extensions) total += e.size() + 2;
    std::string h;
    Put16(h, static_cast<std::uint16_t>(total));
    h += method;
    Put32(h, static_cast<std::uint32_t>(m.data.size()));
    Put32(h, static_cast<std::uint32_t>(m.data.size()));
    Put32(h, m.mtime);
    h.push_back(0x20);
    h.push_back(2);
    Put16(h, crc);
    h.push_back(m.osId);
    std::size_t commonAt = 0;
    for (const std::string &e : extensions) {
        Put16(h, static_cast<std::uint16_t>(e.size() + 2));
        if (e[0] == '\0') commonAt = h.size() + 1;
        h += e;
    }
    Put16(h, 0);
    if (h.size() != total) throw std::logic_error("level 2 header size");
    if ((total & 0xFF) == 0) throw std::logic_error("level 2 header needs padding; change the name");
    std::uint16_t headerCrc = CrcOf(h);
    h[commonAt] = static_cast<char>(headerCrc & 0xFF);
    h[commonAt + 1] = static_cast<char>(headerCrc >> 8);
    return h;
}

std::string Level0Header(const TestMember &m, const std::string &method, std::uint16_t crc) {
    std::string name = m.name;
    if (m.linkTarget) name += "|" + *m.linkTarget;
    std::string body;  // bytes 2 .. H+1
    body += method;
    Put32(body, static_cast<std::uint32_t>(m.data.size()));
    Put32(body, static_cast<std::uint32_t>(m.data.size()));
    Put32(body, 0x3C210000);  // 2010-01-01 00:00:00, MS-DOS form
    body.push_back(0x20);
    body.push_back(0);
    body.push_back(static_cast<char>(name.size()));
    body += name;
    Put16(body, crc);
    std::uint8_t sum = 0;
    for (char c : body) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(c));
    std::string h;
    h.push_back(static_cast<char>(body.size()));
    h.push_back(static_cast<char>(sum));
    return h + body;
}

}  // namespace

std::string BuildArchive(const std::vector<TestMember> &members, int level) {
    std::string archive;
    for (const TestMember &m : members) {
        std::string method = (m.directory || m.linkTarget) ? "-lhd-" : m.method;
        std::uint16_t crc = m.crc ? *m.crc : CrcOf(m.data);
        archive += level == 0 ? Level0Header(m, method, crc) : Level2Header(m, method, crc);
        archive += m.data;
    }
    archive.push_back('\0');
    return archive;
}

void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::optional<std::string> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> TreeOf(const std::string &root) {
    static std::vector<std::string> *entries;
    static std::size_t prefix;
    std::vector<std::string> result;
    entries = &result;
    prefix = root.size() + 1;
    nftw(root.c_str(), [](const char *p, const struct stat *, int type, FTW *) {
        std::string path(p);
        if (path.size() < prefix) return 0;
        entries->push_back(path.substr(prefix) + (type == FTW_D || type == FTW_DP ? "/" : ""));
        return 0;
    }, 32, FTW_PHYS);
    std::sort(result.begin(), result.end());
    return result;
}

CommandResult Run(const std::string &commandLine) {
    KeepExistingFiles keep;
    CommandOutput out;
    int result = static_cast<int>(RunCommand(commandLine, keep, out));
    return {result, out.Text()};
}

std::string ShellQuote(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted.push_back(c);
    }
    return quoted + "'";
}

bool HaveProgram(const std::string &program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::string> ListedNames(const std::string &listOutput) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t lf = listOutput.find('\n', start);
        if (lf == std::string::npos) break;
        std::string line = listOutput.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The contents window drops the first character of every line after the first.
        if (!lines.empty() || start > 0) line = line.empty() ? line : line.substr(1);
        lines.push_back(line);
        start = lf + 1;
    }
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < lines.size() && (lines[i].empty() || lines[i][0] != '-')) ++i;
    for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '-'); ++i) {
        std::string line = lines[i];
        std::size_t begin = line.find_first_not_of(' ');
        if (begin == std::string::npos) continue;
        std::string name = line.substr(begin, line.find(' ', begin) - begin);
        if (name[0] != '-') names.push_back(name);
    }
    return names;
}

}  // namespace unlha32::test
