#include "unlha32/api/overwrite_prompt_factory.h"

#include <dlfcn.h>

#include "unlha32/api/library_module.h"
#include "unlha32/api/qt_overwrite_question.h"

namespace unlha32 {

namespace {

using AskFunction = int (*)(const char *, std::uintptr_t);

// Asks through the Qt module; where it cannot, keeps the file.
class QtOverwritePrompt final : public OverwritePrompt {
public:
    QtOverwritePrompt(AskFunction ask, WindowHandle owner) : ask_(ask), owner_(owner) {}
    OverwriteChoice Ask(const std::string &path) override {
        switch (ask_(path.c_str(), owner_)) {
            case kUnlhaQtOverwrite: return OverwriteChoice::Overwrite;
            case kUnlhaQtOverwriteAll: return OverwriteChoice::OverwriteAll;
            case kUnlhaQtCancel: return OverwriteChoice::Cancel;
            default: return OverwriteChoice::Skip;
        }
    }

private:
    AskFunction ask_;
    WindowHandle owner_;
};

// The Qt module beside this library, when the host runs Qt Widgets. It stays
// loaded for the life of the process, like Qt itself.
AskFunction QtAskFunction() {
    void *widgets = dlopen("libQt6Widgets.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (widgets == nullptr) return nullptr;
    dlclose(widgets);  // only the extra reference that RTLD_NOLOAD took
    return reinterpret_cast<AskFunction>(LoadModuleSymbol("libunlha32_qtprompt.so", "UnlhaQtAskOverwrite"));
}

}  // namespace

std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(WindowHandle owner) {
    if (AskFunction ask = QtAskFunction()) return std::make_unique<QtOverwritePrompt>(ask, owner);
    return std::make_unique<KeepExistingFiles>();
}

}  // namespace unlha32
