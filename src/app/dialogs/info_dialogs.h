#pragma once
// The information dialogs of the project: "Picture info" (size, origin,
// resolution and printed size of the initial picture) and "Painting pattern
// info" (colours in use and their brands). Read-only; OK closes them.

#include "doc/doc_host.h"

#include <QDialog>

namespace pigmenta::dialogs {

class PictureInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PictureInfoDialog(const PictureInfo& info, QWidget* parent = nullptr);
};

class PatternInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit PatternInfoDialog(const PatternInfo& info, QWidget* parent = nullptr);
};

void pictureInfo(QWidget* parent, const PictureInfo& info);
void patternInfo(QWidget* parent, const PatternInfo& info);

} // namespace pigmenta::dialogs
