/*
 * QtDocHost implements the DocHost callbacks for the desktop program, so the document core can ask
 * questions, run dialogs and report changes without depending on Qt itself. It reaches the rest of
 * the program through the CPatternApp it is given. Apart from that reference it holds only a
 * guarded pointer to the floating colors palette. Dialog calls answer with an optional value,
 * while notification calls return nothing.
 */
#pragma once
// The document's host in the desktop program: messages through the
// application's message box, dialogs, notifications to the main frame and
// the view, progress through the application's progress window.

#include "doc/doc_host.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace pigmenta {

namespace dialogs {
// Only declared here: the header uses these types through a reference or a pointer, so their full
// definitions are not needed to compile it.
struct PatternSizeSettings;
class ColorsPaletteWindow;
}

class CPatternApp;

class QtDocHost : public DocHost {
public:
    explicit QtDocHost(CPatternApp& app);
    ~QtDocHost() override;

    // arg defaults to an empty string, so callers whose message takes no argument can leave it
    // out.
    MsgAnswer messageBox(int stringId, MsgStyle style, const std::string& arg = {}) override;
    bool standardInterface() const override;
    void showError(const std::string& text) override;

    // Each run…Dialog method gives an empty optional when the dialog yields no value, and the
    // chosen value otherwise.
    std::optional<CTesselParams> runColorsDialog(const CTesselParams&, const WA& picture) override;
    std::optional<int> runPatternTypeDialog(int method) override;
    std::optional<bool> runPatternSizeDialog() override;
    std::optional<int32_t> runBorderColorDialog(int32_t colorRef) override;
    std::optional<CTesselParams> runSelectColorDialog(const CTesselParams&) override;
    std::optional<RotateChoice> runRotateDialog() override;
    std::optional<uint32_t> runBackgroundColorDialog(int titleId) override;
    std::optional<ResizeChoice> runResizeDialog(int width, int height) override;
    std::optional<int> runSmartTuneDialog(
        const std::array<ToneCurve, kSmartTuneMethodCount>& curves) override;
    std::optional<PosterizeLevels> runPosterizeDialog() override;
    std::optional<int> runReduceColorsDialog(int start) override;
    void showPictureInfo(const PictureInfo&) override;
    void showPatternInfo(const PatternInfo&) override;
    void showApplicationInfo() override;
    std::optional<std::string> askProjectPath(const std::string& suggested) override;

    void selectStage(int stageValue) override;
    void editingStarts() override;
    void editingEnds() override;
    void refreshTaskBar() override;
    void updateAllViews() override;
    void resetScrollSizes() override;
    void documentEmptied() override;
    void closeColorsWindow() override;
    void refreshColorsWindow() override;
    void showWindowsIfWanted() override;
    void releaseMouseCapture() override;
    void imageRectChanged(const Rect& rect) override;
    void beep() override;
    void currentColorChanged() override;
    void showColorInformation(const CFlossColor& color) override;
    WA askInsertPicture() override;
    bool controlKeyDown() const override;
    void closeRegionWindow() override;
    std::optional<TextChoice> runAddTextDialog(const TextChoice& start) override;
    WA renderTextMask(const TextChoice& text) override;
    void refreshNavigator() override;
    void closeNavigator() override;
    void showNavigatorIfWanted() override;
    void setPreviewTable(const PreviewTable* table) override;
    void popupMenu(int menu) override;
    bool handleCommand(int id) override;
    bool commandEnabled(int id) const override;
    bool commandChecked(int id) const override;
    void postCommand(int id) override;
    void runWizard() override;
    void pictureReplaced(int origin) override;

    std::optional<std::pair<int, int>> defaultPrinterPage() const override;

    void progressBegin(int passes) override;
    void progressEnd() override;
    void progressPass() override;
    bool progressStep(int done, int total) override;
    void beginBusy() override;
    void endBusy() override;

    // The floating "Colors palette" window, made on first use; null while
    // there is no main frame.
    dialogs::ColorsPaletteWindow* colorsWindow(bool create);

private:
    // Checks a chosen pattern size; the optional carries a message text when there is one and is
    // empty otherwise.
    std::optional<QString> patternSizeProblem(const dialogs::PatternSizeSettings& chosen);
    void toggleColorsWindow();

    // A reference, so the application object must outlive this host, and the host can never be
    // pointed at another application.
    CPatternApp& mApp;
    // QPointer turns null by itself once the window is deleted, so a palette destroyed elsewhere
    // is not reached through a dangling pointer.
    QPointer<dialogs::ColorsPaletteWindow> mColorsWindow;
};

// The classic message-box style bits for a document message: button group in
// the low nibble, icon group above.
unsigned messageStyleBits(MsgStyle style);

} // namespace pigmenta
