// The paintable-pattern options of a project: taking new ones from the
// dialog and bringing the pattern in line with them.

#include "doc/tessel20_doc.h"

#include "print/layout/page_layout.h"

namespace pigmenta {

double CTessel20Doc::sheetPixelsPerMm() const
{
    const bool defaultPrinter = mSettings.getInt(CTesselParams::kSection, "USECURPRN", 1) != 0 &&
                                mHost.defaultPrinterPage().has_value();
    const int dpi =
        defaultPrinter ? 600 : resolutionDpi(mSettings.getInt(CTesselParams::kSection, "PRNRES", 2));
    return patternPixelsPerMm(dpi, mParams.dotsPerPatternPixel());
}

void CTessel20Doc::SetPaintable(const PaintableParams& options)
{
    if (options == mPaintable) return;
    const PaintableParams before = mPaintable;
    mPaintable = options;
    mPaintable.writeSettings(mSettings);
    if (!hasConverted()) return;
    // Areas and paints come from Prepare; numbers only from the renderer.
    const bool remake = before.minAreaMm2 != options.minAreaMm2 ||
                        before.minWidthMm != options.minWidthMm || before.oklab != options.oklab;
    if (remake && hasInitial() && !mEditing) {
        const WA previous = mConverted;
        Prepare();
        // Declined, cancelled or failed: the pattern is the old one, and so
        // are its options.
        if (!hasConverted() || mConverted.sharesPixelsWith(previous)) {
            mPaintable = before;
            mPaintable.writeSettings(mSettings);
        }
        return;
    }
    PushProjectUndo();
    if (RenderPattern(mConverted.rect(), false)) {
        setModified();
        mHost.updateAllViews();
        mHost.refreshNavigator();
    }
}

} // namespace pigmenta
