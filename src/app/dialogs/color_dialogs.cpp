#include "app/dialogs/color_dialogs.h"

#include <QColor>
#include <QColorDialog>

namespace pigmenta::dialogs {

namespace {

std::optional<uint32_t> askColor(QWidget* parent, const QColor& initial, const QString& title)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    if (!chosen.isValid()) return std::nullopt; // Cancel
    return colorRefFromColor(chosen);
}

} // namespace

QColor colorFromColorRef(uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

uint32_t colorRefFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return uint32_t(rgb.red()) | (uint32_t(rgb.green()) << 8) | (uint32_t(rgb.blue()) << 16);
}

std::optional<int32_t> borderColor(QWidget* parent, int32_t colorRef)
{
    // A stored value may carry bits above the three colour bytes; they mean
    // nothing to the chooser and are not given back.
    const std::optional<uint32_t> chosen =
        askColor(parent, colorFromColorRef(uint32_t(colorRef)), {});
    if (!chosen) return std::nullopt;
    return int32_t(*chosen);
}

std::optional<uint32_t> backgroundColor(QWidget* parent, const QString& title)
{
    return askColor(parent, QColor(Qt::black), title);
}

} // namespace pigmenta::dialogs
