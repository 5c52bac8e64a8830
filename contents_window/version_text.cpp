#include "contents_window/version_text.h"

namespace tavnix {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// One line each, crediting who made that piece.
const QString ProgramAttribution = QStringLiteral("作成: the TAVNIX developers");
const QString LibraryAttribution =
    QStringLiteral("作成: the TAVNIX developers (TAVNIX の LHA 書庫ライブラリ)");

}  // namespace

QString LibraryVersionText(std::int16_t libraryVersion, const QString &decimalPoint) {
    // 'g' with 15 digits drops trailing zeros and the point of a whole
    // number; a version number divided by 100 never needs an exponent.
    QString text = QString::number(libraryVersion / 100.0, 'g', 15);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QString VersionMessage(int programMajor, int programMinor, std::int16_t libraryVersion,
                       const QString &decimalPoint) {
    const QString programBlock = QStringLiteral("TAVNIX Version ") +
                                 QString::number(programMajor) + QLatin1Char('.') +
                                 QString::number(programMinor) + LineEnd +
                                 ProgramAttribution + LineEnd + LineEnd;
    const QString libraryBlock = QStringLiteral("UNLHA32.DLL Version ") +
                                 LibraryVersionText(libraryVersion, decimalPoint) + LineEnd +
                                 LibraryAttribution + LineEnd;
    return programBlock + libraryBlock;
}

}  // namespace tavnix
