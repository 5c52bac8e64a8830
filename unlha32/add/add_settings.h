// How "A" packs new members: the choices a settings dialog offers.
#pragma once

#include "unlha32/codec/methods.h"

#include <string>

#include "unlha32/codec/encode/encoder.h"

namespace unlha32 {

struct AddSettings {
    // -lh5-, -lh6- or -lh7-; -lh0- stores every file as it is.
    Method method = Method::Lh5;
    // 0, 1 or 2.
    int headerLevel = 2;
    // Best: the optimal parse, a few times slower, a few percent smaller.
    Compression compression = Compression::Default;
    // Every new name in UTF-8 with the Unix OS ID. Otherwise the names are
    // in Shift-JIS when every new name has a form there, else all in UTF-8.
    bool utf8Names = false;
};

// Throws Error (in Japanese) for a method or header level that "A" cannot write.
void CheckAddSettings(const AddSettings &settings);

}  // namespace unlha32
