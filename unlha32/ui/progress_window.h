// The window of a long "E" or "A": the archive, the member in work, one bar
// for the whole work, the speed, the time left, and 中止 (Escape presses it).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
struct UnlhaUiProgressState;

namespace unlha32 {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    // Over `owner` and centred on it, or centred on the screen without one.
    // Application-modal: the work runs on the GUI thread, and nothing else
    // of the program may start while it pumps events.
    explicit ProgressWindow(QWidget *owner);

    void Update(const UnlhaUiProgressState &state);
    // Shown at its full size, centred on its owner or on the screen.
    void ShowCentred();
    bool StopAsked() const { return stopAsked_; }

protected:
    void reject() override;  // Escape and the title bar's close: 中止

private:
    QLabel *archive_;
    QLabel *member_;
    QProgressBar *bar_;
    QLabel *amounts_;
    QLabel *speed_;
    QLabel *timeLeft_;
    QPushButton *stop_;
    bool stopAsked_ = false;
};

}  // namespace unlha32
