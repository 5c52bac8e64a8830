// Message boxes: OK only, titled with the application's title. Without a
// display the text goes to standard error, so nothing waits on a window that
// nobody can see. A box never grows past the screen: a long message shows
// its first lines, and the rest in a details area that scrolls.
#pragma once

#include <QString>

#include <memory>

class QMessageBox;

namespace tavnix {

// The application's title.
inline const QString ApplicationTitle = QStringLiteral("TAVNIX");

// What a box shows: a short summary, and the lines behind it (may be empty).
struct MessageText {
    QString summary;
    QString details;
};

// Lines of a message that fit in a box's own text; a longer message keeps
// its first lines there and puts the whole of it in the details.
inline constexpr int kMessageLinesShown = 12;
MessageText SplitLongMessage(const QString &text);

// The box for `message`, not yet shown (tests look at it).
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageText &message);

// Shows `text` (CR LF is one line break) and waits until the user closes it.
void ShowMessage(const QString &text);
void ShowMessage(const MessageText &message);

}  // namespace tavnix
