// The application icon, compiled into the executable from icon/tavnix_icon.txt.
#pragma once

#include <QIcon>
#include <QString>

namespace tavnix {

inline const QString ApplicationIconResource = QStringLiteral(":/tavnix/tavnix.png");

// Empty in a program that does not carry the icon: windows then show the
// desktop's default.
inline QIcon ApplicationIcon() { return QIcon(ApplicationIconResource); }

}  // namespace tavnix
