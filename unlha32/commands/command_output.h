// What a command says, gathered as UTF-8 lines with CR LF ends; written into
// the caller's buffer in the caller's character set at the end (locale_text.h).
#pragma once

#include <string>
#include <string_view>

namespace unlha32 {

class CommandOutput {
public:
    void Line(std::string_view utf8) {
        text_.append(utf8);
        text_.append("\r\n");
    }
    const std::string &Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace unlha32
