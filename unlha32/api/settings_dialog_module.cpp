// libunlha32_settings_dialog.so: the settings dialog as a module of its own,
// which libunlha32.so loads at the first UnlhaConfigDialog call.
#include "unlha32/api/unlha32.h"
#include "unlha32/settings/dialog/show_settings_dialog.h"

extern "C" __attribute__((visibility("default"))) int UnlhaShowSettingsDialog(WindowHandle owner, char *options,
                                                                             int32_t mode) {
    return unlha32::ShowSettingsDialog(owner, options, mode);
}
