// Whether this process can show windows that somebody can see.
#pragma once

namespace tavnix {

// True when an X or Wayland display (or another visible Qt platform) is there.
// The offscreen and minimal Qt platforms draw where nobody looks: false.
bool HasDisplay();

}  // namespace tavnix
