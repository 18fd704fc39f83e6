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
    if (!hasConverted()) {
        mPaintable = options;
        mPaintable.writeSettings(mSettings);
        return;
    }
    // Areas and paints come from Prepare; numbers only from the renderer.
    // Either way the undo step keeps the old options with the old pattern.
    const bool remake = mPaintable.minAreaMm2 != options.minAreaMm2 ||
                        mPaintable.minWidthMm != options.minWidthMm || mPaintable.oklab != options.oklab;
    if (remake && hasInitial() && !mEditing) {
        prepareWith(&options);
        // Declined, cancelled or failed: the old pattern and its options stay.
        if (mPaintable == options) mPaintable.writeSettings(mSettings);
        return;
    }
    PushProjectUndo();
    mPaintable = options;
    mPaintable.writeSettings(mSettings);
    if (RenderPattern(mConverted.rect(), false)) {
        setModified();
        mHost.updateAllViews();
        mHost.refreshNavigator();
    }
}

} // namespace pigmenta
