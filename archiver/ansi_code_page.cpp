#include "archiver/ansi_code_page.h"

#include "unlha32/platform/charset.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace tavnix {

namespace {

// One iconv conversion, stopping at the first character it cannot convert.
// Returns the converted bytes and how many input bytes were consumed.
struct Converted {
    QByteArray bytes;
    std::size_t consumed = 0;
    bool complete = false;
};

Converted Convert(const QByteArray &input, const char *from, const char *to) {
    Converted result;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw CodePageError("文字コード " + std::string(from) + " から " + std::string(to) + " への変換ができません。");
    std::vector<char> out(static_cast<std::size_t>(input.size()) * 4 + 16);
    char *in = const_cast<char *>(input.constData());
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<std::size_t>(-1)) rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(cd);
    result.bytes = QByteArray(out.data(), static_cast<qsizetype>(out.size() - outLeft));
    result.consumed = static_cast<std::size_t>(input.size()) - inLeft;
    result.complete = rc != static_cast<std::size_t>(-1);
    return result;
}

}  // namespace

QByteArray AnsiCodePageName() {
    // A Shift-JIS locale converts as code page 932, as the archiver library
    // does: the strict tables lack ① and its kin.
    return QByteArray::fromStdString(unlha32::LocaleCharset());
}

QByteArray ToAnsi(const QString &text) {
    const QByteArray codePage = AnsiCodePageName();
    const QByteArray utf8 = text.toUtf8();
    Converted converted = Convert(utf8, "UTF-8", codePage.constData());
    if (converted.complete) return converted.bytes;
    // Name the character that has no form in the code page, so the user sees
    // what stopped the command instead of a file name that quietly changed.
    const QString rest = QString::fromUtf8(utf8.constData() + converted.consumed,
                                           utf8.size() - static_cast<qsizetype>(converted.consumed));
    const QString character = rest.isEmpty() ? QString() : rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
    const QString message = QStringLiteral("文字「%1」はこのシステムの文字コード(%2)で表せません。")
                                .arg(character, QString::fromLatin1(codePage));
    throw CodePageError(message.toStdString());
}

QString FromAnsi(const char *bytes, std::size_t length) {
    const QByteArray codePage = AnsiCodePageName();
    QByteArray input(bytes, static_cast<qsizetype>(length));
    QString text;
    // Convert piece by piece: an invalid byte becomes U+FFFD and the rest goes on.
    while (!input.isEmpty()) {
        Converted converted = Convert(input, codePage.constData(), "UTF-8");
        text += QString::fromUtf8(converted.bytes);
        if (converted.complete) break;
        text += QChar(QChar::ReplacementCharacter);
        input = input.mid(static_cast<qsizetype>(converted.consumed) + 1);
    }
    return text;
}

}  // namespace tavnix
