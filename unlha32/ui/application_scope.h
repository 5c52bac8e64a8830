// A QApplication for the length of one dialog, for programs that call the
// library without running Qt themselves.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace unlha32 {

class ApplicationScope {
public:
    // Uses the process's QApplication when there is one and this is its
    // thread; otherwise makes one when a display can be shown. The C
    // locale that Qt's start-up changes is put back afterwards, for the
    // sake of the calling program.
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope &) = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;

    // Whether widgets can be shown now.
    bool Usable() const { return usable_; }

private:
    std::unique_ptr<QApplication> owned_;
    std::string savedLocale_;
    bool usable_ = false;
};

}  // namespace unlha32
