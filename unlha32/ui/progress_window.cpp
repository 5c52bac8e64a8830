/*
 * A progress dialog. The constructor builds the labels, the bar and the stop button. ShowCentred
 * sizes, places and shows the window. Update copies each field of an UnlhaUiProgressState into its
 * widget. reject turns Escape, the close button or 中止 into the stopAsked_ flag instead of closing
 * the window, so the work loop polls StopAsked and ends the work itself.
 */
#include "unlha32/ui/progress_window.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include "unlha32/ui/ui_module.h"

namespace unlha32 {

ProgressWindow::ProgressWindow(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("unlha32Progress"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    archive_ = new QLabel(this);
    member_ = new QLabel(this);
    member_->setObjectName(QStringLiteral("member"));
    bar_ = new QProgressBar(this);
    // The range matches state.permille: a value of 250 fills a quarter of the bar.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    amounts_ = new QLabel(this);
    speed_ = new QLabel(this);
    timeLeft_ = new QLabel(this);
    stop_ = new QPushButton(QStringLiteral("中止"), this);
    stop_->setObjectName(QStringLiteral("stop"));
    // Names and paths come from archives: never read as HTML.
    for (QLabel *label : {archive_, member_, amounts_, speed_, timeLeft_}) label->setTextFormat(Qt::PlainText);
    // Without auto-default, Enter does not press 中止.
    stop_->setAutoDefault(false);
    // The button takes the same path as Escape and the close button.
    connect(stop_, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto *figures = new QHBoxLayout;
    figures->addWidget(amounts_, 1);
    figures->addWidget(speed_);
    figures->addSpacing(12);
    figures->addWidget(timeLeft_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(stop_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(archive_);
    layout->addWidget(member_);
    layout->addWidget(bar_);
    layout->addLayout(figures);
    layout->addLayout(buttons);
    // The window is at least 56 average characters wide; with 7-pixel characters that is 392
    // pixels.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);
}

void ProgressWindow::ShowCentred() {
    adjustSize();
    QRect area;
    // Only an owner whose window is visible is used; otherwise the primary screen is. With
    // neither, the area stays invalid and the window system places the window.
    if (parentWidget() != nullptr && parentWidget()->window()->isVisible()) {
        area = parentWidget()->window()->frameGeometry();
    } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // adjustSize ran first, so rect() is the final size, and subtracting its centre gives the
    // top-left corner.
    if (area.isValid()) move(area.center() - rect().center());
    show();
}

void ProgressWindow::Update(const UnlhaUiProgressState &state) {
    setWindowTitle(QString::fromUtf8(state.title));
    archive_->setText(QStringLiteral("書庫: ") + QString::fromUtf8(state.archive));
    // A long name is cut in its middle, so that both its folder and its
    // file name show; the whole name is the tooltip.
    const QString member = QString::fromUtf8(state.member);
    // The floor of 200 pixels keeps text visible before the layout has given the label its real
    // width.
    member_->setText(member_->fontMetrics().elidedText(member, Qt::ElideMiddle, std::max(member_->width(), 200)));
    // The name is escaped into rich text, so the tooltip shows it literally.
    member_->setToolTip(Qt::convertFromPlainText(member, Qt::WhiteSpaceNormal));
    bar_->setValue(state.permille);
    amounts_->setText(QString::fromUtf8(state.amounts));
    speed_->setText(QString::fromUtf8(state.speed));
    timeLeft_->setText(QString::fromUtf8(state.timeLeft));
}

// QDialog::reject is not called, so the window stays open until the work ends; disabling the
// button stops the request from being repeated.
void ProgressWindow::reject() {
    stopAsked_ = true;
    stop_->setEnabled(false);
    stop_->setText(QStringLiteral("中止しています…"));
}

}  // namespace unlha32
