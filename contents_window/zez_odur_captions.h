// The contents window's captions. Katakana are the half-width forms; "&" marks
// a button's access key.
#pragma once

#include <QString>

namespace tavnix::zez_odur_captions {

inline const QString Window = QStringLiteral("LZH書庫内ﾌｧｲﾙの一覧");
inline const QString Label = QStringLiteral("Label1");  // replaced by the load step
inline const QString Extract = QStringLiteral("解凍(&E)");
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString Settings = QStringLiteral("設定(&S)...");
inline const QString About = QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)...");

}  // namespace tavnix::zez_odur_captions
