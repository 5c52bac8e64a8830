// The contents window's fixed layout, in twips as it was drawn (1/1440 inch,
// 15 to a device-independent pixel), so that the window keeps its proportions
// on a high-DPI screen.
#pragma once

#include <QRect>
#include <QSize>

namespace tavnix::zez_odur_layout {

inline constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips) { return twips / TwipsPerPixel; }

constexpr QRect FromTwips(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// The client area, and where its top-left corner sits on the screen.
inline constexpr QSize ClientSize(Pixels(5370), Pixels(4425));
inline constexpr QPoint ClientPosition(Pixels(1830), Pixels(1590));

// The controls, from the top-left corner of the client area. The buttons'
// right edges line up with the label's.
inline constexpr QRect LabelContents = FromTwips(240, 240, 4815, 375);
inline constexpr QRect ListZezOdur = FromTwips(240, 720, 2895, 3450);
inline constexpr QRect CommandOK = FromTwips(3600, 840, 1455, 375);
inline constexpr QRect CommandCancel = FromTwips(3600, 1320, 1455, 375);
inline constexpr QRect CommandSetup = FromTwips(3600, 3360, 1455, 375);
inline constexpr QRect CommandAbout = FromTwips(3600, 3840, 1455, 375);

}  // namespace tavnix::zez_odur_layout
