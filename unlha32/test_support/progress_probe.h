// A progress view for tests of the commands: it sees every report at once
// (the clock it gives moves a second each time it is read) and asks to stop
// when the test's condition first holds.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "unlha32/pipeline/progress.h"

namespace unlha32::test {

class ProgressProbe final : public ProgressView {
public:
    explicit ProgressProbe(std::function<bool(const ProgressReport &)> stopWhen) : stopWhen_(std::move(stopWhen)) {}

    bool Show(const ProgressReport &report) override {
        reports.push_back(report);
        return stopWhen_(report);
    }
    void Close() override { ++closed; }

    // A clock for Progress under which every tick reports.
    Progress::Clock Clock() {
        return [this] { return now_ += std::chrono::seconds(1); };
    }

    std::vector<ProgressReport> reports;
    int closed = 0;

private:
    std::function<bool(const ProgressReport &)> stopWhen_;
    std::chrono::steady_clock::time_point now_{};
};

}  // namespace unlha32::test
