// The contents window, as the start-up handler shows it for "L".
#pragma once

#include <functional>

namespace tavnix {

// Shows the contents window modally over ListingText; the function returns
// true when everything the window did worked.
std::function<bool()> ContentsWindowEntry();

}  // namespace tavnix
