#pragma once
// "Colors palette": the floating, modeless window that shows the project's
// palette as a swatch grid. Choosing a swatch makes that position the current
// painting colour; "&Add..." takes a paint from a brand into the palette and
// makes it current. The window remembers where it stood (COLORSPAL/POSX,
// POSY) when it is hidden or destroyed, and opens there again when that point
// is on a screen.

#include <QWidget>

namespace pigmenta {
class CTessel20Doc;
class Settings;
} // namespace pigmenta

class QLabel;
class QPushButton;

namespace pigmenta::dialogs {

class ColorSelector;

class ColorsPaletteWindow : public QWidget {
    Q_OBJECT
public:
    // `store` keeps the window's position; the document's parameters are
    // written to the document's own settings when the current colour changes.
    ColorsPaletteWindow(CTessel20Doc& doc, Settings& store, QWidget* parent);
    ~ColorsPaletteWindow() override;

    // Shows the window at its stored place.
    void open();
    // Palette and current colour again from the document.
    void refresh();
    ColorSelector* selector() const { return mSelector; }

signals:
    // The user chose another current colour or added a paint.
    void currentColorChanged();
    // The user closed the window from its title bar.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void choose(int position);
    void addColor();
    void storePosition();
    void showLabel();

    CTessel20Doc& mDoc;
    Settings& mStore;
    ColorSelector* mSelector;
    QPushButton* mAdd;
    QLabel* mLabel;
    bool mRefreshing = false;
};

} // namespace pigmenta::dialogs
