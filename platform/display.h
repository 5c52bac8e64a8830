// Whether this process can show windows that somebody can see.
#pragma once

namespace tavnix {

// True when an X server answers at DISPLAY, a Wayland socket is there, or
// another visible Qt platform is asked for. The offscreen and minimal Qt
// platforms draw where nobody looks: false.
bool HasDisplay();

}  // namespace tavnix
