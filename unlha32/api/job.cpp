/*
 * Copies each report into an UnlhaProgress for the job's callback; its member name points into the
 * report, valid only during that call.
 */
#include "unlha32/api/job.h"

namespace unlha32 {

bool JobProgressView::Show(const ProgressReport &report) {
    UnlhaProgress progress{};
    progress.struct_size = sizeof progress;
    progress.done_bytes = report.doneBytes;
    progress.total_bytes = report.totalBytes;
    progress.member = report.member.c_str();
    return job_.progress(job_.context, &progress) != 0;
}

}  // namespace unlha32
