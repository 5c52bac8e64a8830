// The little the program and the library ask of an X server directly, through libxcb
// loaded at run time (the Qt platform plugin for X needs it anyway): whether
// the server answers, and where a window of another program is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace tavnix_common {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A connection to the X server at DISPLAY, if one answers.
//
// A QApplication that cannot reach its server ends the whole process, so
// this is asked first; and the connection is kept until Qt has its own,
// because an X server that loses its last client resets itself and refuses
// connections for a moment.
class X11Connection {
public:
    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection &) = delete;
    X11Connection &operator=(const X11Connection &) = delete;

    bool Answers() const;

    // Where the X window `window` is on its screen. Nothing when there is
    // no server or no such window. (Qt knows nothing of the geometry of a
    // window it did not make.)
    std::optional<ScreenRect> WindowRect(std::uint32_t window) const;

private:
    class Xcb;
    std::unique_ptr<Xcb> xcb_;
};

}  // namespace tavnix_common
