// Test-side access to the double of the archiver library that the program
// under test has loaded: its scripting functions, looked up by name.
#pragma once

#include <dlfcn.h>
#include <stdexcept>
#include <string>

#include "unlha32/test_support/unlha_double/unlha_double.h"

namespace tavnix::test {

class UnlhaDouble {
public:
    // The double as the process loaded it (after the first library call), or
    // loaded here by its path in the test directory.
    UnlhaDouble() {
        handle_ = dlopen((std::string(TAVNIX_TEST_DIR) + "/libunlha32.so.1").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle_ == nullptr) handle_ = dlopen((std::string(TAVNIX_TEST_DIR) + "/libunlha32.so.1").c_str(), RTLD_NOW);
        if (handle_ == nullptr) throw std::runtime_error(dlerror());
        Reset();
    }

    void Reset() { Get<void (*)()>("UnlhaDoubleReset")(); }
    void SetReply(const std::string &bytes, int result = 0, bool scribble = false) {
        Get<void (*)(const char *, size_t, int, int)>("UnlhaDoubleSetReply")(bytes.data(), bytes.size(), result, scribble);
    }
    size_t CallCount() { return Get<size_t (*)()>("UnlhaDoubleCallCount")(); }
    std::string Command(size_t index) {
        auto command = Get<size_t (*)(size_t, char *, size_t)>("UnlhaDoubleCommand");
        std::string out(command(index, nullptr, 0), '\0');
        command(index, out.data(), out.size());
        return out;
    }
    uint32_t BufferSize(size_t index) { return Get<uint32_t (*)(size_t)>("UnlhaDoubleBufferSize")(index); }
    uintptr_t DialogOwner() { return Get<uintptr_t (*)()>("UnlhaDoubleDialogOwner")(); }
    int32_t DialogMode() { return Get<int32_t (*)()>("UnlhaDoubleDialogMode")(); }
    size_t DialogCalls() { return Get<size_t (*)()>("UnlhaDoubleDialogCalls")(); }

private:
    template <typename F>
    F Get(const char *name) {
        void *symbol = dlsym(handle_, name);
        if (symbol == nullptr) throw std::runtime_error(std::string("double lacks ") + name);
        return reinterpret_cast<F>(symbol);
    }
    void *handle_ = nullptr;
};

}  // namespace tavnix::test
