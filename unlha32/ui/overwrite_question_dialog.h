// The overwrite question as a Qt message box: 上書き, スキップ, すべて上書き,
// すべてスキップ, 中止, each with its access key; Escape is 中止.
#pragma once

class QWidget;
class QString;

namespace unlha32 {

// Modal over `parent`; returns an OverwriteChoice's value.
int AskOverwriteWithMessageBox(const QString &path, QWidget *parent);

}  // namespace unlha32
