/*
 * Names character sets for iconv and converts between them. Shift-JIS aliases become CP932, and a
 * locale that names no set becomes the ASCII name. Convert reports how far it got before the first
 * bad character, growing its buffer as needed; ConvertCharset keeps only complete results.
 */
#include "common/charset_conversion.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace tavnix_common {

namespace {

std::string Upper(const std::string &name) {
    std::string upper;
    // ASCII only: 'a' (97) minus 32 is 'A' (65), and other bytes pass through unchanged.
    for (const char c : name) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    return upper;
}

}  // namespace

std::string ConversionCharset(const std::string &name) {
    const std::string upper = Upper(name);
    for (const char *shiftJis : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS_KANJI", "CSSHIFTJIS", "WINDOWS-31J"}) {
        if (upper == shiftJis) return "CP932";
    }
    // Any other name is returned with its own case.
    return name;
}

bool IsUtf8Charset(const std::string &name) {
    const std::string upper = Upper(name);
    return upper == "UTF-8" || upper == "UTF8";
}

std::string LocaleCharset() {
    const char *name = nl_langinfo(CODESET);
    return ConversionCharset(name != nullptr && *name != '\0' ? name : "ANSI_X3.4-1968");
}

Conversion Convert(std::string_view input, const char *from, const char *to) {
    Conversion result;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        result.charsetsKnown = false;
        return result;
    }
    // Four output bytes per input byte plus 16 as a start; E2BIG doubles it.
    std::string out(input.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            const std::size_t used = out.size() - outLeft;
            out.resize(out.size() * 2);
            // resize may move the storage, so the pointer is rebuilt from the bytes already
            // written.
            outPtr = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        ok = false;  // EILSEQ or EINVAL: invalid or incomplete input, or no form in `to`
        break;
    }
    // The flush call with no input writes any closing shift sequence that a stateful set needs.
    if (ok && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) ok = false;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    result.bytes = std::move(out);
    // On a stop, in points at the offending sequence, so consumed counts only the bytes converted
    // before it.
    result.consumed = input.size() - inLeft;
    result.complete = ok;
    return result;
}

std::optional<std::string> ConvertCharset(std::string_view bytes, const char *from, const char *to) {
    Conversion conversion = Convert(bytes, from, to);
    if (!conversion.complete) return std::nullopt;
    return std::move(conversion.bytes);
}

}  // namespace tavnix_common
