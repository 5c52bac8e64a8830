#include "common/x11_connection.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tavnix_common {

namespace {

// The replies of the X protocol's GetGeometry and TranslateCoordinates as
// libxcb hands them over (the protocol fixes their layout).
struct GeometryReply {
    std::uint8_t responseType;
    std::uint8_t depth;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t root;
    std::int16_t x, y;
    std::uint16_t width, height, borderWidth;
    std::uint8_t pad[2];
};
struct TranslateReply {
    std::uint8_t responseType;
    std::uint8_t sameScreen;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint32_t child;
    std::int16_t x, y;
};
struct Cookie {
    unsigned int sequence;
};

}  // namespace

// The functions of libxcb that are used here, and the connection; unloaded
// and closed with the X11Connection.
class X11Connection::Xcb {
public:
    Xcb() : library_(dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL)) {
        if (library_ == nullptr) return;
        Load(connect, "xcb_connect");
        Load(hasError, "xcb_connection_has_error");
        Load(disconnect, "xcb_disconnect");
        Load(getGeometry, "xcb_get_geometry");
        Load(getGeometryReply, "xcb_get_geometry_reply");
        Load(translate, "xcb_translate_coordinates");
        Load(translateReply, "xcb_translate_coordinates_reply");
    }
    ~Xcb() {
        if (connection_ != nullptr) disconnect(connection_);  // frees a failed connection too
        if (library_ != nullptr) dlclose(library_);
    }
    Xcb(const Xcb &) = delete;
    Xcb &operator=(const Xcb &) = delete;

    // The connection to the server at DISPLAY; null when there is none.
    void *Connection() {
        if (!complete_ || std::getenv("DISPLAY") == nullptr) return nullptr;
        // A server that is resetting (its last client just left) refuses
        // connections for a few milliseconds: a few more tries, then no.
        for (int attempt = 0; attempt < 5 && !Connected(); ++attempt) {
            if (connection_ != nullptr) {
                disconnect(connection_);  // frees a failed connection too
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            connection_ = connect(nullptr, nullptr);
        }
        return Connected() ? connection_ : nullptr;
    }

    void *(*connect)(const char *, int *) = nullptr;
    int (*hasError)(void *) = nullptr;
    void (*disconnect)(void *) = nullptr;
    Cookie (*getGeometry)(void *, std::uint32_t) = nullptr;
    GeometryReply *(*getGeometryReply)(void *, Cookie, void **) = nullptr;
    Cookie (*translate)(void *, std::uint32_t, std::uint32_t, std::int16_t, std::int16_t) = nullptr;
    TranslateReply *(*translateReply)(void *, Cookie, void **) = nullptr;

private:
    bool Connected() const { return connection_ != nullptr && hasError(connection_) == 0; }

    template <typename F>
    void Load(F &function, const char *name) {
        function = reinterpret_cast<F>(dlsym(library_, name));
        complete_ = complete_ && function != nullptr;
    }

    void *library_;
    void *connection_ = nullptr;
    bool complete_ = true;
};

X11Connection::X11Connection() : xcb_(std::make_unique<Xcb>()) { xcb_->Connection(); }

X11Connection::~X11Connection() = default;

bool X11Connection::Answers() const { return xcb_->Connection() != nullptr; }

std::optional<ScreenRect> X11Connection::WindowRect(std::uint32_t window) const {
    Xcb &xcb = *xcb_;
    void *connection = xcb.Connection();
    if (connection == nullptr || window == 0) return std::nullopt;
    void *error = nullptr;
    GeometryReply *geometry = xcb.getGeometryReply(connection, xcb.getGeometry(connection, window), &error);
    std::free(error);
    if (geometry == nullptr) return std::nullopt;
    ScreenRect rect;
    rect.width = geometry->width;
    rect.height = geometry->height;
    const std::uint32_t root = geometry->root;
    std::free(geometry);
    error = nullptr;
    TranslateReply *position = xcb.translateReply(connection, xcb.translate(connection, window, root, 0, 0), &error);
    std::free(error);
    if (position == nullptr) return std::nullopt;
    rect.x = position->x;
    rect.y = position->y;
    std::free(position);
    return rect;
}

}  // namespace tavnix_common
