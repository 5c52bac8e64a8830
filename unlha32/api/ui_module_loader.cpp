#include "unlha32/api/ui_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "unlha32/pipeline/progress_text.h"
#include "common/display.h"
#include "unlha32/pipeline/terminal_progress.h"
#include "unlha32/ui/ui_module.h"

namespace unlha32 {

namespace {

// The module beside this library, loaded at the first call and kept for the
// life of the process, like Qt itself.
void *UiModuleSymbol(const char *symbol) {
    static void *const module = [] () -> void * {
        Dl_info self{};
        if (dladdr(reinterpret_cast<void *>(&UiModuleSymbol), &self) == 0 || self.dli_fname == nullptr) return nullptr;
        const std::string path = self.dli_fname;
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        // Beside the library in a build or a private install; in a folder of
        // its own beside it where the library is a system one.
        for (const std::string &place : {folder, folder + kUnlhaUiModuleFolder + "/"}) {
            if (void *opened = dlopen((place + kUnlhaUiModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL)) return opened;
        }
        return nullptr;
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
    ModuleOverwritePrompt(UnlhaUiAskOverwriteFunction ask, UnlhaWindowHandle owner) : ask_(ask), owner_(owner) {}
    OverwriteChoice Ask(const std::string &path) override {
        const int answer = ask_(path.c_str(), owner_);
        // Nobody to ask: the file is kept, as without a window at all.
        if (answer == kUnlhaUiCannotAsk) return OverwriteChoice::Skip;
        // An answer the module should not give: stop rather than guess.
        if (!IsOverwriteChoice(answer)) return OverwriteChoice::Cancel;
        return static_cast<OverwriteChoice>(answer);
    }

private:
    UnlhaUiAskOverwriteFunction ask_;
    UnlhaWindowHandle owner_;
};

// The module's window, opened at the first report; where it cannot be
// shown after all, the terminal line (if any) takes its place.
class ModuleProgressView final : public ProgressView {
public:
    ModuleProgressView(UnlhaWindowHandle owner, std::unique_ptr<ProgressView> fallback)
        : owner_(owner), fallback_(std::move(fallback)) {}

    bool Show(const ProgressReport &report) override {
        if (!opened_) Open();
        if (window_ == nullptr) return fallback_ != nullptr && fallback_->Show(report);
        const std::string title = report.action + "中 - " + report.archive;
        const std::string amounts = SizeText(report.doneBytes) + " / " + SizeText(report.totalBytes);
        const std::string speed = SpeedText(report);
        const std::string timeLeft = TimeLeftText(report);
        const UnlhaUiProgressState state{title.c_str(),  report.archive.c_str(), report.member.c_str(),
                                         amounts.c_str(), speed.c_str(),          timeLeft.c_str(),
                                         PercentDone(report) * 10};
        return show_(window_, &state) != 0;
    }

    void Close() override {
        if (window_ != nullptr) close_(window_);
        window_ = nullptr;
        if (fallback_ != nullptr && opened_) fallback_->Close();
    }

private:
    void Open() {
        opened_ = true;
        if (!tavnix_common::DisplayCanBeSeen()) return;  // Qt's module stays unloaded where no one would see it
        auto open = reinterpret_cast<UnlhaUiProgressOpenFunction>(UiModuleSymbol(kUnlhaUiProgressOpenSymbol));
        show_ = reinterpret_cast<UnlhaUiProgressShowFunction>(UiModuleSymbol(kUnlhaUiProgressShowSymbol));
        close_ = reinterpret_cast<UnlhaUiProgressCloseFunction>(UiModuleSymbol(kUnlhaUiProgressCloseSymbol));
        if (open != nullptr && show_ != nullptr && close_ != nullptr) window_ = open(owner_);
    }

    UnlhaWindowHandle owner_;
    std::unique_ptr<ProgressView> fallback_;
    bool opened_ = false;
    void *window_ = nullptr;
    UnlhaUiProgressShowFunction show_ = nullptr;
    UnlhaUiProgressCloseFunction close_ = nullptr;
};

}  // namespace

std::unique_ptr<ProgressView> MakeProgressView(UnlhaWindowHandle owner) {
    std::unique_ptr<ProgressView> terminal;
    if (::isatty(STDERR_FILENO) == 1) terminal = std::make_unique<TerminalProgress>(STDERR_FILENO);
    if (HostRunsQtWidgets()) return std::make_unique<ModuleProgressView>(owner, std::move(terminal));
    return terminal;
}

std::unique_ptr<OverwritePrompt> MakeOverwritePrompt(UnlhaWindowHandle owner) {
    if (HostRunsQtWidgets()) {
        if (auto ask = reinterpret_cast<UnlhaUiAskOverwriteFunction>(UiModuleSymbol(kUnlhaUiAskOverwriteSymbol))) {
            return std::make_unique<ModuleOverwritePrompt>(ask, owner);
        }
    }
    return std::make_unique<KeepExistingFiles>();
}

int ShowSettingsDialogThroughModule(UnlhaWindowHandle owner, char *options, int32_t mode) {
    static const auto show =
        reinterpret_cast<UnlhaUiShowSettingsDialogFunction>(UiModuleSymbol(kUnlhaUiShowSettingsDialogSymbol));
    return show != nullptr ? show(owner, options, mode) : UNLHA32_DIALOG_FAILED;
}

}  // namespace unlha32
