// When the library may make a QApplication of its own, and what it does when
// the Qt program's dialog cannot be shown from where it is called.
#include "unlha32/ui/application_scope.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>
#include <thread>

#include "unlha32/ui/show_settings_dialog.h"
#include "unlha32/api/unlha32.h"

namespace unlha32 {
namespace {

TEST(ApplicationScopeTest, TheQtProgramsApplicationIsUsedOnItsOwnThreadOnly) {
    {
        ApplicationScope scope;
        EXPECT_TRUE(scope.Usable());
    }
    EXPECT_NE(QCoreApplication::instance(), nullptr) << "the program's application must survive";

    // From a worker thread of a Qt program: no dialog, and the buffer stays.
    char options[8] = "";
    int result = -1;
    bool usable = true;
    std::thread worker([&] {
        ApplicationScope scope;
        usable = scope.Usable();
        result = ShowSettingsDialog(0, options, 1);
    });
    worker.join();
    EXPECT_FALSE(usable);
    EXPECT_EQ(result, UNLHA32_DIALOG_NO_DISPLAY);
    EXPECT_EQ(options[0], '\0');
}

}  // namespace
}  // namespace unlha32
