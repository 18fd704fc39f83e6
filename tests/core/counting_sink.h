#pragma once
// A progress sink for tests of the pattern library run without a document:
// counts passes and steps and answers "cancelled" at step number cancelAt.

#include "pattern/progress_sink.h"

namespace pigmenta::test {

struct CountingSink : ProgressSink {
    int passes = 0;
    int steps = 0;
    int cancelAt = -1; // -1: never
    void pass() override { ++passes; }
    bool step(int, int) override { return ++steps == cancelAt; }
};

} // namespace pigmenta::test
