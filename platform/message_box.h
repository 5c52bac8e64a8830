// Message boxes: OK only, titled with the application's title. Without a
// display the text goes to standard error, so nothing waits on a window that
// nobody can see.
#pragma once

#include <QString>

namespace tavnix {

// The application's title.
inline const QString ApplicationTitle = QStringLiteral("TAVNIX");

// Shows `text` (CR LF is one line break) and waits until the user closes it.
void ShowMessage(const QString &text);

}  // namespace tavnix
