/*
 * Whole-string iconv conversion that reports any failure as no result, plus the locale's charset
 * name from nl_langinfo and a UTF-8 test on that name.
 */
#include "unlha32/platform/charset_converter.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace unlha32 {

std::optional<std::string> ConvertCharset(std::string_view bytes, const char *from, const char *to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // A first guess of four bytes per input byte plus 16; an E2BIG below doubles it.
    out.resize(bytes.size() * 4 + 16);
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            // Keeps the written length, because resize may move the buffer and leave outPtr
            // dangling.
            std::size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        ok = false;  // EILSEQ or EINVAL: invalid or incomplete input, or no form in `to`
        break;
    }
    // Null input flushes any closing shift sequence of a stateful target.
    if (ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string LocaleCharset() {
    const char *name = nl_langinfo(CODESET);
    return name != nullptr && *name != '\0' ? name : "ANSI_X3.4-1968";
}

bool LocaleIsUtf8() {
    std::string name = LocaleCharset();
    return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

}  // namespace unlha32
