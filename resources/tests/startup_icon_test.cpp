// The icon that the program carries, on its start-up form and the windows
// that open over it.
#include "resources/application_icon.h"
#include "startup/startup_form.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>

namespace tavnix {
namespace {

QImage Pixels(const QIcon &icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ApplicationIcon, IsTheColourImageOfTheIcon) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull()) << "the program carries no icon";
    const QImage png = QImage(QStringLiteral(TAVNIX_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Pixels(icon), png);
}

TEST(ApplicationIcon, ShownByTheStartupFormAndTheWindowsOverIt) {
    StartupForm form;
    const QImage expected = Pixels(ApplicationIcon());
    EXPECT_EQ(Pixels(form.windowIcon()), expected);
    QDialog dialog(&form);
    EXPECT_EQ(Pixels(dialog.windowIcon()), expected);
}

}  // namespace
}  // namespace tavnix
