#include "unlha32/api/ui_module_loader.h"

#include <dlfcn.h>

#include <string>

#include "unlha32/ui/ui_module.h"

namespace unlha32 {

namespace {

// The module beside this library, loaded at the first call and kept for the
// life of the process, like Qt itself.
void *UiModuleSymbol(const char *symbol) {
    static void *const module = [] () -> void * {
        Dl_info self{};
        if (dladdr(reinterpret_cast<void *>(&UiModuleSymbol), &self) == 0 || self.dli_fname == nullptr) return nullptr;
        std::string path = self.dli_fname;
        path = path.substr(0, path.find_last_of('/') + 1) + kUnlhaUiModuleFile;
        return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }();
    return module != nullptr ? dlsym(module, symbol) : nullptr;
}

// The question can only be asked inside a program that runs Qt Widgets
// already; the library never loads Qt for it.
bool HostRunsQtWidgets() {
    void *widgets = dlopen("libQt6Widgets.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (widgets == nullptr) return false;
    dlclose(widgets);  // only the extra reference that RTLD_NOLOAD took
    return true;
}

class ModuleOverwritePrompt final : public OverwritePrompt {
public:
    ModuleOverwritePrompt(UnlhaUiAskOverwriteFunction ask, WindowHandle owner) : ask_(ask), owner_(owner) {}
    OverwriteChoice Ask(const std::string &path) override {
        switch (ask_(path.c_str(), owner_)) {
            case kUnlhaUiOverwrite: return OverwriteChoice::Overwrite;
            case kUnlhaUiOverwriteAll: return OverwriteChoice::OverwriteAll;
            case kUnlhaUiCancel: return OverwriteChoice::Cancel;
            default: return OverwriteChoice::Skip;
        }
    }

private:
    UnlhaUiAskOverwriteFunction ask_;
    WindowHandle owner_;
};

}  // namespace

std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(WindowHandle owner) {
    if (HostRunsQtWidgets()) {
        if (auto ask = reinterpret_cast<UnlhaUiAskOverwriteFunction>(UiModuleSymbol(kUnlhaUiAskOverwriteSymbol))) {
            return std::make_unique<ModuleOverwritePrompt>(ask, owner);
        }
    }
    return std::make_unique<KeepExistingFiles>();
}

int ShowSettingsDialogThroughModule(WindowHandle owner, char *options, int32_t mode) {
    static const auto show =
        reinterpret_cast<UnlhaUiShowSettingsDialogFunction>(UiModuleSymbol(kUnlhaUiShowSettingsDialogSymbol));
    return show != nullptr ? show(owner, options, mode) : UNLHA32_DIALOG_FAILED;
}

}  // namespace unlha32
