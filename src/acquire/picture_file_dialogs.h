#pragma once
// The file dialogs of picture import and export: what the picture commands
// use unless a test or another front end puts its own chooser in.

#include <QString>
#include <QStringList>

class QWidget;

namespace pigmenta {

// "All pictures" with every format the installed image plugins read, then
// one filter a format, then all files.
QStringList openPictureFilters();
// The formats pictures are exported in, by extension, PNG first; only those
// the installed plugins can write.
QStringList savePictureFilters();
// The extension (without dot) a save filter writes, "png" when unknown.
QString extensionOfFilter(const QString& filter);

// Modal open dialog starting in `startDir`; the chosen file, or "" on Cancel.
QString choosePictureToOpen(QWidget* parent, const QString& startDir);
// Modal save dialog starting in `startDir` with `suggestedName` filled in; a
// name typed without a known picture extension gets the one of the chosen
// filter. The chosen path, or "" on Cancel.
// `title` names what is saved ("Export Painting Pattern"); empty: "Save Picture As".
QString choosePictureToSave(QWidget* parent, const QString& startDir, const QString& suggestedName,
                            const QString& title = {});

} // namespace pigmenta
