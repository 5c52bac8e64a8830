/*
 * Asks, in a modal Qt message box, whether an existing file should be replaced by an archive
 * member, and returns the button clicked as an OverwriteChoice value converted to int.
 */
#include "unlha32/ui/overwrite_question_dialog.h"

#include "unlha32/settings/overwrite_choice.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace unlha32 {

int AskOverwriteWithMessageBox(const QString &path, QWidget *parent) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("上書きの確認"));
    box.setTextFormat(Qt::PlainText);  // the path comes from an archive
    box.setText(QStringLiteral("「%1」は既にあります。書庫のファイルで上書きしますか?").arg(path));
    QPushButton *overwrite = box.addButton(QStringLiteral("上書き(&Y)"), QMessageBox::YesRole);
    QPushButton *skip = box.addButton(QStringLiteral("スキップ(&N)"), QMessageBox::NoRole);
    QPushButton *all = box.addButton(QStringLiteral("すべて上書き(&A)"), QMessageBox::YesRole);
    QPushButton *skipAll = box.addButton(QStringLiteral("すべてスキップ(&S)"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("中止(&C)"), QMessageBox::RejectRole);
    // Fixed object names let each button be found with findChild no matter what its label says.
    overwrite->setObjectName(QStringLiteral("overwrite"));
    skip->setObjectName(QStringLiteral("skip"));
    all->setObjectName(QStringLiteral("overwriteAll"));
    skipAll->setObjectName(QStringLiteral("skipAll"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Enter keeps the file, the safe answer; Escape stops the whole
    // extraction, as Escape does everywhere else.
    box.setDefaultButton(skip);
    box.setEscapeButton(cancel);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Skip is the fallback, so any outcome that matches none of the buttons below, including a
    // null clickedButton, answers Skip.
    OverwriteChoice choice = OverwriteChoice::Skip;
    if (clicked == overwrite) choice = OverwriteChoice::Overwrite;
    if (clicked == all) choice = OverwriteChoice::OverwriteAll;
    if (clicked == skipAll) choice = OverwriteChoice::SkipAll;
    if (clicked == cancel) choice = OverwriteChoice::Cancel;
    // The caller converts this int back to an OverwriteChoice.
    return static_cast<int>(choice);
}

}  // namespace unlha32
