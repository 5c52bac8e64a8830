// The contents window: the archive path on top, the members in a list on the
// left, and a column of four buttons (Extract, Cancel, Settings, Version
// information) on the right. Fixed layout; nothing moves at run time.
#pragma once

#include "contents_window/zez_odur_services.h"

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavnix {

class ZezOdur : public QDialog {
    Q_OBJECT

public:
    explicit ZezOdur(ZezOdurServices services, QWidget *parent = nullptr);

    // The load step, run once before the window is first shown: puts the
    // archive text of `commandLine` into the label and the members read from
    // `listingText` (which is used up) into the list, with the hourglass on.
    void Load(const QString &commandLine, QString &listingText);

    // True once an extraction has failed or the library could not be called;
    // the program then ends with a failure status.
    bool failed() const { return failed_; }

    QListWidget *list() const { return list_; }
    QLabel *label() const { return label_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *setupButton() const { return setup_; }
    QPushButton *aboutButton() const { return about_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A window manager that ignores the fixed frame's hints may still
    // minimise the window; the modal window would then be lost, so it comes
    // back at once.
    void changeEvent(QEvent *event) override;

private:
    void BuildControls();
    void Extract();
    void Settings();
    void About();
    // A library that cannot be called ends the window and, with it, the
    // program: the message is shown and the failure recorded.
    void Abandon(const QString &message);

    ZezOdurServices services_;
    QString commandLine_;
    bool failed_ = false;

    QListWidget *list_ = nullptr;
    QLabel *label_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *setup_ = nullptr;
    QPushButton *about_ = nullptr;
};

}  // namespace tavnix
