// Whether this process can show windows.
#pragma once

namespace tavnix {

// True when an X or Wayland display (or an explicit Qt platform such as the
// offscreen one) is there to show windows on.
bool HasDisplay();

}  // namespace tavnix
