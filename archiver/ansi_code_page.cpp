#include "archiver/ansi_code_page.h"

#include "common/charset_conversion.h"

namespace tavnix {

namespace {

// One conversion up to the first character it cannot convert; a code page
// that iconv does not know stops the command with its name.
tavnix_common::Conversion Convert(const QByteArray &input, const char *from, const char *to) {
    tavnix_common::Conversion converted =
        tavnix_common::Convert(std::string_view(input.constData(), static_cast<std::size_t>(input.size())), from, to);
    if (!converted.charsetsKnown)
        throw CodePageError("文字コード " + std::string(from) + " から " + std::string(to) + " への変換ができません。");
    return converted;
}

}  // namespace

QByteArray AnsiCodePageName() {
    // A Shift-JIS locale converts as code page 932, as the archiver library
    // does: the strict tables lack ① and its kin.
    return QByteArray::fromStdString(tavnix_common::LocaleCharset());
}

QByteArray ToAnsi(const QString &text) {
    const QByteArray codePage = AnsiCodePageName();
    const QByteArray utf8 = text.toUtf8();
    const tavnix_common::Conversion converted = Convert(utf8, "UTF-8", codePage.constData());
    if (converted.complete) return QByteArray::fromStdString(converted.bytes);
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
        const tavnix_common::Conversion converted = Convert(input, codePage.constData(), "UTF-8");
        text += QString::fromStdString(converted.bytes);
        if (converted.complete) break;
        text += QChar(QChar::ReplacementCharacter);
        input = input.mid(static_cast<qsizetype>(converted.consumed) + 1);
    }
    return text;
}

}  // namespace tavnix
