// A fresh folder for one test, removed with all it holds when the test ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace unlha32::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

    // Writes `bytes` to the file `name` in the folder; returns its path.
    std::string Write(const std::string &name, std::string_view bytes) const;
    std::string Write(const std::string &name, const std::vector<std::uint8_t> &bytes) const;

private:
    std::string path_;
};

}  // namespace unlha32::test
