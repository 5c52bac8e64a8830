// What a command says, gathered as UTF-8 lines with CR LF ends; written into
// the caller's buffer in the caller's character set at the end (LocaleText,
// platform/charset.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "unlha32/base/printable_text.h"

namespace unlha32 {

class CommandOutput {
public:
    // Every line passes here, so nothing in it runs on a terminal.
    void Line(std::string_view utf8) {
        text_.append(PrintableText(utf8));
        text_.append("\r\n");
    }
    const std::string &Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace unlha32
