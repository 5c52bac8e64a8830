#include "unlha32/ui/overwrite_question_dialog.h"

#include "unlha32/ui/ui_module.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace unlha32 {

int AskOverwriteWithMessageBox(const QString &path, QWidget *parent) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("上書きの確認"));
    box.setText(QStringLiteral("「%1」は既にあります。書庫のファイルで上書きしますか?").arg(path));
    QPushButton *overwrite = box.addButton(QStringLiteral("上書き(&Y)"), QMessageBox::YesRole);
    QPushButton *skip = box.addButton(QStringLiteral("スキップ(&N)"), QMessageBox::NoRole);
    QPushButton *all = box.addButton(QStringLiteral("すべて上書き(&A)"), QMessageBox::YesRole);
    QPushButton *cancel = box.addButton(QStringLiteral("中止"), QMessageBox::RejectRole);
    overwrite->setObjectName(QStringLiteral("overwrite"));
    skip->setObjectName(QStringLiteral("skip"));
    all->setObjectName(QStringLiteral("overwriteAll"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeping the file is the safe answer for Enter and for Escape alike.
    box.setDefaultButton(skip);
    box.setEscapeButton(skip);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked == overwrite) return kUnlhaUiOverwrite;
    if (clicked == all) return kUnlhaUiOverwriteAll;
    if (clicked == cancel) return kUnlhaUiCancel;
    return kUnlhaUiSkip;
}

}  // namespace unlha32
