/*
 * Returns a callable that runs ShowZezOdurModal and then yields true unless
 * ZezOdurExtractionFailed reports a failure.
 */
#include "startup/contents_window_entry.h"

#include "contents_window/zez_odur.h"

namespace tavnix {

std::function<bool()> ContentsWindowEntry() {
    return [] {
        ShowZezOdurModal();
        return !ZezOdurExtractionFailed();
    };
}

}  // namespace tavnix
