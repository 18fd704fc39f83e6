#include "pattern/tool_runner.h"

#include "pattern/tool_parameters.h"

#include <algorithm>
#include <initializer_list>

namespace pigmenta {

namespace {

constexpr std::string_view kInsertTool = "#Insert_Tool";

// Shows the busy cursor for the lifetime of a run.
class BusyCursor {
public:
    explicit BusyCursor(ToolSite& site) : mSite(site)
    {
        if (mSite.beginBusyCursor) mSite.beginBusyCursor();
    }
    ~BusyCursor()
    {
        if (mSite.endBusyCursor) mSite.endBusyCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    ToolSite& mSite;
};

// The host calls of one run. The status is that of the last call made; once
// a call fails the later ones are skipped, so a chain of steps stops at the
// first failure and keeps its status.
class ToolCall {
public:
    ToolCall(ToolSite& site, Tool* tool) : mSite(site), mTool(tool) {}

    bool ok() const { return mStatus == TOOL_OK; }
    int status() const { return mStatus; }
    Tool* tool() const { return mTool; }
    void fail(int status)
    {
        if (ok()) mStatus = status;
    }

    bool set(int id, const ParamValue& value, int index = 0)
    {
        if (ok()) mStatus = QVSetParameter(mSite, mTool, id, index, value);
        return ok();
    }
    bool setOwn(std::string_view values, std::string_view format)
    {
        const std::vector<ParamValue> own = parseToolParameters(values, format);
        for (size_t i = 0; i < own.size() && ok(); ++i)
            set(int(i), own[i]);
        return ok();
    }
    ParamValue get(int id, int index = 0)
    {
        ParamValue v;
        if (ok()) mStatus = QVGetParameter(mSite, mTool, id, index, v);
        return ok() ? v : ParamValue{};
    }
    WA* getImage(int id)
    {
        const ParamValue v = get(id);
        return std::holds_alternative<WA*>(v) ? std::get<WA*>(v) : nullptr;
    }
    Fragment* getFragment(int id)
    {
        const ParamValue v = get(id);
        return std::holds_alternative<Fragment*>(v) ? std::get<Fragment*>(v) : nullptr;
    }
    bool execute(int mode)
    {
        if (ok()) mStatus = QVToolExecute(mSite, mTool, mode, 2);
        return ok();
    }
    // Clean-up that must not replace a status already recorded.
    void clearFrozen(std::initializer_list<int> ids)
    {
        QVFreezeError(mSite);
        for (int id : ids)
            QVSetParameter(mSite, mTool, id, 0, std::monostate{});
        QVUnfreezeError(mSite);
    }
    // Clears normally after success (its status counts), frozen after a failure.
    void clear(std::initializer_list<int> ids)
    {
        if (!ok()) return clearFrozen(ids);
        for (int id : ids)
            set(id, std::monostate{});
    }

private:
    ToolSite& mSite;
    Tool* mTool;
    int mStatus = TOOL_OK;
};

// Kind 0 first: ways 3 to 5 answer for every image; otherwise the image's kind decides.
int chooseFlags(ToolSite& site, Tool* tool, uint32_t imageType)
{
    const int first = QVGetCapsFlags(site, tool, 0);
    const int way = first & kToolWayMask;
    if (way >= 3 && way <= 5) return first;
    return QVGetCapsFlags(site, tool, toolKindForType(imageType));
}

// Deletes the tool (errors frozen) and records the run's status.
int finishRun(ToolSite& site, ToolPtr& tool, int status)
{
    QVFreezeError(site);
    QVDeleteTool(site, tool);
    QVUnfreezeError(site);
    site.setLastToolStatus(status);
    return status == TOOL_OK ? 1 : 0;
}

// The standard parameters of a way-0 run.
bool setInPlaceParameters(ToolCall& call, WA& image, Fragment* fragment, int processing)
{
    call.set(TP_PROCESSING, processing);
    call.set(TP_SOURCE, &image);
    call.set(TP_FRAGMENT, fragment);
    call.set(TP_OPTIONS, kZeroedRecord);
    call.set(TP_RESERVED13, 0);
    call.set(TP_RESERVED14, 0);
    return call.set(TP_MASK, std::monostate{});
}

// Pastes `pasted` into `image` over the rectangle `place`, where `mask` is not
// zero, with the paste tool. Returns the status of the paste.
int pasteThroughMask(ToolSite& site, WA& image, Fragment* place, WA* pasted, WA* mask)
{
    if (QVGetRegToolIDNumber(site, kInsertTool) == 0) {
        QVSetErrorString(site, 0, "Insert fragment");
        return TOOL_NOT_REGISTERED;
    }
    ToolPtr tool = QVCreateTool(site, kInsertTool);
    if (!tool) return TOOL_NOT_CREATED;
    ToolCall call(site, tool.get());
    const int flags = QVGetCapsFlags(site, tool.get(), toolKindForType(image.type()));
    call.set(TP_PROCESSING, (flags & kToolMaskedBits) ? 2 : 1);
    call.set(TP_SOURCE, &image);
    call.set(TP_FRAGMENT, place);
    call.set(TP_OPTIONS, kZeroedRecord);
    call.set(TP_RESERVED13, 0);
    call.set(TP_RESERVED14, 0);
    call.set(0, pasted);
    call.set(1, mask);
    call.execute(1);
    QVFreezeError(site);
    QVDeleteTool(site, tool);
    QVUnfreezeError(site);
    return call.status();
}

// Way 1 used in place: the tool's new image is copied over the input.
void runNewImageInPlace(ToolCall& call, WA& image, std::string_view values, std::string_view format)
{
    call.set(TP_SOURCE, &image);
    call.set(TP_OPTIONS, kZeroedRecord);
    call.set(TP_IMAGE, std::monostate{});
    call.setOwn(values, format);
    if (!call.execute(0)) return call.clearFrozen({TP_IMAGE});
    WA* made = call.getImage(TP_IMAGE);
    if (!call.ok() || !made || made == &image) return; // no image or the input itself: unchanged
    if (made->type() != image.type())
        call.fail(TOOL_WRONG_KIND);
    else if (!WA::Copy(image, Point{0, 0}, *made, Point{0, 0}, image.width(), image.height()))
        call.fail(TOOL_NO_MEMORY);
    call.clear({TP_IMAGE});
}

// Way 0: the tool changes the image within the fragment.
void runInPlace(ToolCall& call, WA& image, std::string_view values, std::string_view format,
                Fragment* fragment)
{
    setInPlaceParameters(call, image, fragment, 1);
    call.setOwn(values, format);
    call.execute(1);
}

// Where the result's corner goes: the tool's two anchors when it gave them,
// else centred on `area` (each half rounded toward zero).
Point placeResult(ToolSite& site, ToolCall& call, const Rect& area, int width, int height)
{
    if (QVGetParamDimension(site, call.tool(), TP_PLACEMENT) == 2) {
        const ParamValue inImage = call.get(TP_PLACEMENT, 0);
        const ParamValue inResult = call.get(TP_PLACEMENT, 1);
        if (std::holds_alternative<Point>(inImage) && std::holds_alternative<Point>(inResult)) {
            const Point a = std::get<Point>(inImage), b = std::get<Point>(inResult);
            return Point{a.x - b.x, a.y - b.y};
        }
    }
    return Point{area.x + area.width / 2 - width / 2, area.y + area.height / 2 - height / 2};
}

// Way 0 with mask bits: the tool fills a result image and mask of the size of
// its output fragment, which are then pasted into the image.
void runMasked(ToolSite& site, ToolCall& call, WA& image, std::string_view values,
               std::string_view format, Fragment* fragment)
{
    setInPlaceParameters(call, image, fragment, 2);
    call.set(TP_MASKED_RECORD, kZeroedRecord);
    if (!call.set(TP_RESERVED13, std::monostate{})) return;

    FragmentPtr out;
    call.fail(QVGetOutFrg(site, call.tool(), out));
    if (!call.ok()) return;
    if (!out) return call.fail(TOOL_NOT_CREATED);
    const Rect bound = GetFragmentBoundRect(out.get());
    DeleteFragment(out);
    const int width = bound.width + std::max(bound.x, 0);
    const int height = bound.height + std::max(bound.y, 0);

    const WA* source = call.getImage(TP_SOURCE);
    if (!call.ok()) return;
    WA result;
    if (source) result = WA::create(source->type(), width, height, source->palette().data());
    FragmentPtr mask = result.isNull() ? nullptr : CreateEmptyMask(Rect{0, 0, width, height});
    if (!mask) return call.fail(TOOL_NO_MEMORY);
    call.set(TP_MASK, mask.get());
    call.set(TP_IMAGE, &result);
    call.setOwn(values, format);
    call.execute(1);

    // The tool may hand back images of its own: keep copies before clearing.
    WA* madeImage = call.getImage(TP_IMAGE);
    Fragment* madeMask = call.getFragment(TP_MASK);
    WA pasted = madeImage ? *madeImage : WA();
    FragmentPtr keptMask;
    if (madeMask && madeMask != mask.get()) keptMask = CreateFragmentIndirect(madeMask);
    Fragment* pasteMask = madeMask == mask.get() ? mask.get() : keptMask.get();
    call.clearFrozen({TP_IMAGE, TP_MASK});
    if (!call.ok()) return;

    const Fragment* used = call.getFragment(TP_FRAGMENT);
    if (!call.ok()) return;
    WA* maskImage = pasteMask ? GetMaskWA(pasteMask) : nullptr;
    if (!used || pasted.isNull() || !maskImage) return call.fail(TOOL_WRONG_KIND);
    const Rect area = IsFrgInverted(used) ? image.rect() : GetFragmentBoundRect(fragment);

    const Point corner = placeResult(site, call, area, pasted.width(), pasted.height());
    if (!call.ok()) return;
    FragmentPtr place = CreateRectFrg(Rect{corner.x, corner.y, pasted.width(), pasted.height()});
    if (!place) return call.fail(TOOL_NO_MEMORY);
    call.fail(pasteThroughMask(site, image, place.get(), &pasted, maskImage));
}

} // namespace

int RunToolInPlace(ToolSite& site, std::string_view toolName, WA& image, std::string_view values,
                   std::string_view format, Fragment* fragment)
{
    BusyCursor busy(site);
    ToolPtr tool = QVCreateTool(site, toolName);
    if (!tool) return 0;
    ToolCall call(site, tool.get());
    const int flags = chooseFlags(site, tool.get(), image.type());
    switch (flags & kToolWayMask) {
    case TOOL_WAY_NEW_IMAGE: runNewImageInPlace(call, image, values, format); break;
    case TOOL_WAY_IN_PLACE: {
        // Without a fragment the tool works in the whole image.
        FragmentPtr whole = fragment ? nullptr : CreateEmptyFrg(1);
        Fragment* area = fragment ? fragment : whole.get();
        if (flags & kToolMaskedBits)
            runMasked(site, call, image, values, format, area);
        else
            runInPlace(call, image, values, format, area);
        break;
    }
    default: call.fail(TOOL_WRONG_KIND);
    }
    return finishRun(site, tool, call.status());
}

int RunToolToNewImage(ToolSite& site, std::string_view toolName, const WA& image, WA& out,
                      std::string_view values, std::string_view format)
{
    BusyCursor busy(site);
    ToolPtr tool = QVCreateTool(site, toolName);
    if (!tool) return 0;
    ToolCall call(site, tool.get());
    if ((chooseFlags(site, tool.get(), image.type()) & kToolWayMask) != TOOL_WAY_NEW_IMAGE)
        return finishRun(site, tool, TOOL_WRONG_KIND);
    WA source = image; // the tool sees a copy (sharing pixels): the caller's image stays as it is
    call.set(TP_SOURCE, &source);
    call.set(TP_OPTIONS, kZeroedRecord);
    call.set(TP_IMAGE, std::monostate{});
    call.setOwn(values, format);
    if (!call.execute(0)) {
        call.clearFrozen({TP_IMAGE});
        return finishRun(site, tool, call.status());
    }
    WA* made = call.getImage(TP_IMAGE);
    if (call.ok() && !made) call.fail(TOOL_WRONG_KIND);
    WA kept = call.ok() ? *made : WA();
    call.clear({TP_IMAGE});
    if (call.ok()) out = std::move(kept);
    return finishRun(site, tool, call.status());
}

} // namespace pigmenta
