#pragma once
// Colour choosers of the document's commands: the border and digit colour
// of the pattern, and the background that Crop and Rotate by degree paint
// where the picture leaves corners. Colours travel as colour references,
// 0x00BBGGRR: red in the low byte, as the settings and projects store them.

#include <QString>

#include <cstdint>
#include <optional>

class QColor;
class QWidget;

namespace pigmenta::dialogs {

QColor colorFromColorRef(uint32_t colorRef);
// The colour's red, green and blue; alpha is dropped.
uint32_t colorRefFromColor(const QColor& color);

// The colour chooser opened on `colorRef`; the chosen colour on OK.
std::optional<int32_t> borderColor(QWidget* parent, int32_t colorRef);
// The colour chooser with `title`, opened on black.
std::optional<uint32_t> backgroundColor(QWidget* parent, const QString& title);

} // namespace pigmenta::dialogs
