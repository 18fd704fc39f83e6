#pragma once
// "Resize": the picture's new width and height in pixels, each 2 ... 100000,
// optionally tied to the proportions of the picture's size when the dialog
// opened ("Keep &aspect ratio", on at first).
//
// A side the aspect ratio computes can fall outside the range although the
// user typed a valid value in the other field. The spin box can only show
// the nearest allowed value, so the dialog remembers the computed one and
// refuses OK with a message until the sides fit, rather than returning a
// picture of other proportions than the ones shown as kept.

#include "doc/doc_host.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QSpinBox;

namespace pigmenta::dialogs {

class ResizeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinSide = 2;
    static constexpr int kMaxSide = 100000;

    ResizeDialog(int width, int height, QWidget* parent = nullptr);

    // The sides as they stand, computed ones included (they may lie outside
    // the range; accept() refuses those).
    ResizeChoice choice() const { return {mWanted[0], mWanted[1]}; }
    bool sidesInRange() const;

    void accept() override;

private:
    enum Side { Width = 0, Height = 1 };

    QSpinBox* addSide(Side side, int value);
    void sideEdited(Side side, int value);
    void keepToggled(bool on);
    // Sets the other side from `side` by the starting proportions.
    void followAspect(Side side);

    int mStart[2];
    int mWanted[2];
    QSpinBox* mSpin[2];
    QCheckBox* mKeep = nullptr;
    bool mSyncing = false; // a side set by the aspect, not by the user
};

std::optional<ResizeChoice> resize(QWidget* parent, int width, int height);

} // namespace pigmenta::dialogs
