// Switches the process to a locale for one test and back at its end, on
// every way out, failed assertions included.
#pragma once

#include <clocale>
#include <string>

namespace unlha32::test {

class LocaleGuard {
public:
    explicit LocaleGuard(const char *name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;
    // False when the system lacks the locale (the process keeps its own).
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_;
};

}  // namespace unlha32::test
