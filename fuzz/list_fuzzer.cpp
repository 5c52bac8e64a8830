// "L" over arbitrary archive bytes: the listing or a message, a result that
// says which, and never a crash or a hang.
#include <cstdint>
#include <cstdlib>

#include "unlha32/test_support/files.h"
#include "unlha32/test_support/scratch_folder.h"
#include "unlha32/dispatch/run_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string path = unlha32::test::ProcessScratchFolder() + "/input.lzh";
    unlha32::test::WriteFile(path, std::string_view(reinterpret_cast<const char *>(data), size));
    unlha32::KeepExistingFiles keep;
    unlha32::CommandOutput out;
    unlha32::RunCommand("L " + path, keep, out);
    if (out.Text().empty()) std::abort();  // every outcome says something
    return 0;
}
