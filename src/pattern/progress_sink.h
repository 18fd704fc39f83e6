#pragma once
// ProgressSink: where the pattern library reports the progress of a long
// operation and asks whether to stop. The library only counts; whoever runs
// it decides what a pass or a step shows and what a cancel undoes.
//
// A run opens with begin(passes) and closes with end(); each pass starts with
// pass() and reports its steps with step(done, total). Passes and steps
// outside such a bracket are allowed (a single render reports its passes
// without a bracket). Every call defaults to doing nothing, so the base class
// itself is the sink that never cancels.

namespace pigmenta {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // A run of `passes` passes begins / ends.
    virtual void begin(int /*passes*/) {}
    virtual void end() {}
    // The next pass starts.
    virtual void pass() {}
    // `done` of `total` steps of the current pass are finished. True asks the
    // caller to stop at once; it then reports the run as cancelled.
    virtual bool step(int /*done*/, int /*total*/) { return false; }
};

} // namespace pigmenta
