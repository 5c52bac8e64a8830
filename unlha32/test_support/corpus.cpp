#include "unlha32/test_support/corpus.h"

#include <cstdlib>

namespace unlha32::test {

std::optional<std::filesystem::path> CorpusDir() {
    const char *dir = std::getenv("TAVNIX_CORPUS");
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return std::filesystem::path(dir);
}

}  // namespace unlha32::test
