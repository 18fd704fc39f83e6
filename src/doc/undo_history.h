#pragma once
// The two undo histories of a project: picture steps while the picture is
// being edited, and project snapshots otherwise. Each keeps an undo and a redo
// stack of at most kSlots entries, the most recent first; a push empties the
// redo stack of its history and drops the oldest undo entry beyond kSlots.
//
// Entries hold WA values, whose pixels are shared copy-on-write: ten snapshots
// of an unchanged picture cost one picture, and only images an operation
// actually rewrote are new.

#include "doc/paintable_params.h"
#include "doc/tessel_params.h"
#include "pattern/imaging/wa.h"

#include <deque>
#include <optional>
#include <utility>

namespace pigmenta {

template <class Entry>
class BoundedStack {
public:
    static constexpr int kSlots = 10;

    bool empty() const { return mEntries.empty(); }
    int size() const { return int(mEntries.size()); }
    // Slot 0 is the most recent entry. Precondition: slot < size().
    const Entry& slot(int i) const { return mEntries[size_t(i)]; }

    void push(Entry e)
    {
        mEntries.push_front(std::move(e));
        if (mEntries.size() > size_t(kSlots)) mEntries.pop_back();
    }
    // Removes and returns slot 0; nothing when empty.
    std::optional<Entry> take()
    {
        if (mEntries.empty()) return std::nullopt;
        std::optional<Entry> e(std::move(mEntries.front()));
        mEntries.pop_front();
        return e;
    }
    void clear() { mEntries.clear(); }

private:
    std::deque<Entry> mEntries;
};

// What a project snapshot keeps: the four images (the last three only while a
// converted picture exists), the displayed stage, the pattern parameters and
// the picture origin. Not the origin path, the selection or the edited picture.
struct ProjectSnapshot {
    WA initial;
    WA converted;
    WA pattern;
    WA indexMap;
    int stage = 0;
    CTesselParams params;
    int origin = 0;
    PaintableParams paintable; // how the pattern's areas and numbers were made
};

class PictureHistory {
public:
    // Records `current` (the edited picture before a step).
    void push(const WA& current)
    {
        mRedo.clear();
        mUndo.push(current);
    }
    // Swaps `current` with the most recent undo entry; false when there is none.
    bool undo(WA& current) { return step(mUndo, mRedo, current); }
    bool redo(WA& current) { return step(mRedo, mUndo, current); }
    bool canUndo() const { return !mUndo.empty(); }
    bool canRedo() const { return !mRedo.empty(); }
    void clear()
    {
        mUndo.clear();
        mRedo.clear();
    }
    const BoundedStack<WA>& undoStack() const { return mUndo; }
    const BoundedStack<WA>& redoStack() const { return mRedo; }

private:
    static bool step(BoundedStack<WA>& from, BoundedStack<WA>& to, WA& current)
    {
        std::optional<WA> e = from.take();
        if (!e) return false;
        to.push(current);
        current = std::move(*e);
        return true;
    }

    BoundedStack<WA> mUndo;
    BoundedStack<WA> mRedo;
};

class ProjectHistory {
public:
    void push(ProjectSnapshot s)
    {
        mRedo.clear();
        mUndo.push(std::move(s));
    }
    // Undo: `current` (a snapshot of the document now) goes to the redo stack
    // and the most recent undo entry comes back for the document to take over.
    std::optional<ProjectSnapshot> undo(ProjectSnapshot current)
    {
        return step(mUndo, mRedo, std::move(current));
    }
    std::optional<ProjectSnapshot> redo(ProjectSnapshot current)
    {
        return step(mRedo, mUndo, std::move(current));
    }
    // Roll back after a failed operation: the most recent undo entry, with
    // nothing pushed anywhere, so the failure leaves no trace.
    std::optional<ProjectSnapshot> rollBack() { return mUndo.take(); }
    bool canUndo() const { return !mUndo.empty(); }
    bool canRedo() const { return !mRedo.empty(); }
    void clear()
    {
        mUndo.clear();
        mRedo.clear();
    }
    const BoundedStack<ProjectSnapshot>& undoStack() const { return mUndo; }
    const BoundedStack<ProjectSnapshot>& redoStack() const { return mRedo; }

private:
    static std::optional<ProjectSnapshot> step(BoundedStack<ProjectSnapshot>& from,
                                               BoundedStack<ProjectSnapshot>& to,
                                               ProjectSnapshot current)
    {
        std::optional<ProjectSnapshot> e = from.take();
        if (!e) return std::nullopt;
        to.push(std::move(current));
        return e;
    }

    BoundedStack<ProjectSnapshot> mUndo;
    BoundedStack<ProjectSnapshot> mRedo;
};

} // namespace pigmenta
