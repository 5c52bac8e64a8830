// The command line's progress: one line on a terminal, redrawn in place.
#pragma once

#include "unlha32/pipeline/progress.h"

namespace unlha32 {

class TerminalProgress final : public ProgressView {
public:
    // Writes to `fd` (standard error), which must be a terminal.
    explicit TerminalProgress(int fd) : fd_(fd) {}
    bool Show(const ProgressReport &report) override;  // never asks to stop: Ctrl+C does
    void Close() override;                              // clears the line

private:
    int fd_;
};

}  // namespace unlha32
