#pragma once
// The tool host: a registry of named image tools and the calls through which
// the tool runner drives them (create, capability flags, parameters by id,
// execute, output fragment, error freezing).
//
// A tool is an object made by a factory registered under its name. It keeps
// its parameters by id: negative ids are the standard ones (see ToolParam),
// 0, 1, 2 ... are the tool's own. Each id holds a short list of elements
// (most hold one; the placement point -23 holds two).
//
// Ownership: the application owns one ToolSite for the whole run. A ToolPtr
// owns its tool; QVDeleteTool drops it. Images and fragments passed as
// parameters stay owned by whoever passed them; an image a tool makes (way 1)
// is owned by the tool until the tool is deleted, so a caller keeps it by
// copying the WA value (which shares the pixels).
//
// Every call returns a ToolStatus (0 = success) unless stated otherwise. A
// failing call records a text in the site unless errors are frozen.

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/geometry.h"
#include "pattern/imaging/wa.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pigmenta {

enum ToolStatus : int {
    TOOL_OK = 0,
    // Set by the tool runner.
    TOOL_NOT_CREATED = 3,     // the tool or its output fragment could not be made
    TOOL_NO_MEMORY = 16,      // an image or mask could not be made
    TOOL_NOT_REGISTERED = 51, // the paste tool is missing
    TOOL_WRONG_KIND = 114,    // the tool cannot work on this image, or made nothing
    // The host's own codes.
    TOOL_BAD_HANDLE = 201,    // a call got no tool
    TOOL_BAD_PARAMETER = 202, // unknown id, element out of range, or a value of the wrong kind
    TOOL_MISSING_PARAMETER = 203,
    TOOL_BAD_MODE = 204, // execute asked for a way the tool does not work in
    TOOL_FAILED = 205,   // the tool's work raised an error
};

// Standard parameter ids.
enum ToolParam : int {
    TP_IMAGE = -1,         // image in and out (WA*)
    TP_MASKED_RECORD = -2, // zeroed record, masked run only
    TP_SOURCE = -4,        // the image worked on (WA*)
    TP_FRAGMENT = -6,      // fragment to work in (Fragment*)
    TP_PROCESSING = -7,    // 1, or 2 for a masked run
    TP_OPTIONS = -9,       // zeroed option record
    TP_RESERVED13 = -13,
    TP_RESERVED14 = -14,
    TP_MASK = -15,      // mask fragment (Fragment*)
    TP_PLACEMENT = -23, // two points: anchor in the image, anchor in the result
};

// Capability flags: the low three bits give the way; ways 3 to 5 are final
// answers for every kind of image; 2, 6 and 7 mean "cannot".
enum ToolWay : int {
    TOOL_WAY_IN_PLACE = 0,
    TOOL_WAY_NEW_IMAGE = 1,
    TOOL_WAY_CANNOT = 2,
};
inline constexpr int kToolWayMask = 0x07;
inline constexpr int kToolMaskedBits = 0x38; // bits 3-5: the masked variant of way 0

// Kinds asked of QVGetCapsFlags: 0..3 for image types 1, 2, 4, 8; 4 for any other.
int toolKindForType(uint32_t waType);

// A colour packed as red + 256 * green + 65536 * blue.
struct PackedColor {
    uint32_t rgb = 0;
    uint8_t red() const { return uint8_t(rgb & 0xff); }
    uint8_t green() const { return uint8_t((rgb >> 8) & 0xff); }
    uint8_t blue() const { return uint8_t((rgb >> 16) & 0xff); }
    friend bool operator==(const PackedColor&, const PackedColor&) = default;
};

// One parameter element. A "%r" rectangle is {x, y, width, height}; a "%p"
// point may also be a size (x = width, y = height).
using ParamValue =
    std::variant<std::monostate, int, Point, Rect, PackedColor, std::string, WA*, Fragment*>;

// The zeroed records passed as -2 and -9: the tools give them no meaning.
inline constexpr int kZeroedRecord = 0;

class Tool {
public:
    // Most elements one id may hold.
    static constexpr int kMaxElements = 16;

    virtual ~Tool() = default;

    // See ToolWay. `kind` as toolKindForType.
    virtual int capsFlags(int kind) const = 0;
    // mode 0: make a new image (way 1) and publish it as TP_IMAGE;
    // mode 1: work in place on TP_SOURCE within TP_FRAGMENT (way 0).
    virtual int execute(int mode, int flags) = 0;
    // The region a masked run will produce, known from the standard
    // parameters; null when the tool has none.
    virtual FragmentPtr outFragment() const { return nullptr; }

    // Stores `value` as element `index` of `id`; setting element 0 to none
    // clears the id. Tools override this to refuse values they cannot use.
    virtual int setParameter(int id, int index, const ParamValue& value);
    int getParameter(int id, int index, ParamValue& value) const;
    int paramDimension(int id) const;

protected:
    // Element 0 of `id` when it holds a T, else null.
    template <class T> const T* param(int id) const
    {
        auto it = mParams.find(id);
        if (it == mParams.end() || it->second.empty()) return nullptr;
        return std::get_if<T>(&it->second.front());
    }
    WA* imageParam(int id) const
    {
        const auto* p = param<WA*>(id);
        return p ? *p : nullptr;
    }
    Fragment* fragmentParam(int id) const
    {
        const auto* p = param<Fragment*>(id);
        return p ? *p : nullptr;
    }
    int intParam(int id, int fallback) const
    {
        const auto* p = param<int>(id);
        return p ? *p : fallback;
    }

private:
    std::map<int, std::vector<ParamValue>> mParams;
};

using ToolPtr = std::unique_ptr<Tool>;
using ToolFactory = std::function<ToolPtr()>;

// The host's state for one application: registered tools, the last status of
// the tool runner, the recorded error text and its freeze depth, and the hooks
// through which the desktop program shows a busy cursor.
class ToolSite {
public:
    // Registers (or replaces) a tool; returns its id number (1, 2, ...).
    int registerTool(std::string name, ToolFactory factory);
    // 0 when no tool has that name.
    int toolId(std::string_view name) const;
    ToolPtr makeTool(std::string_view name) const;

    int lastToolStatus() const { return mLastToolStatus; }
    void setLastToolStatus(int status) { mLastToolStatus = status; }

    const std::string& errorText() const { return mErrorText; }
    // Ignored while errors are frozen.
    void setErrorText(std::string text);
    void freezeErrors() { ++mFreezeDepth; }
    void unfreezeErrors()
    {
        if (mFreezeDepth > 0) --mFreezeDepth;
    }
    bool errorsFrozen() const { return mFreezeDepth > 0; }

    // Called around every tool run; the end hook restores the previous cursor.
    std::function<void()> beginBusyCursor;
    std::function<void()> endBusyCursor;

private:
    struct Entry {
        std::string name;
        ToolFactory factory;
    };
    std::vector<Entry> mTools; // id = position + 1
    int mLastToolStatus = TOOL_OK;
    std::string mErrorText;
    int mFreezeDepth = 0;
};

// --- Host calls -------------------------------------------------------------------

// Null (and an error text) when no tool has that name or its factory fails.
ToolPtr QVCreateTool(ToolSite& site, std::string_view name);
int QVDeleteTool(ToolSite& site, ToolPtr& tool);
// The tool's id number, 0 when none is registered under that name.
int QVGetRegToolIDNumber(const ToolSite& site, std::string_view name);
// The flags themselves (not a status); TOOL_WAY_CANNOT for a null tool.
int QVGetCapsFlags(ToolSite& site, Tool* tool, int kind);
int QVSetParameter(ToolSite& site, Tool* tool, int id, int index, const ParamValue& value);
int QVGetParameter(ToolSite& site, Tool* tool, int id, int index, ParamValue& value);
// Number of elements `id` holds (0 for an unset id or a null tool).
int QVGetParamDimension(ToolSite& site, Tool* tool, int id);
// Runs the tool; exceptions from its work become TOOL_NO_MEMORY or TOOL_FAILED.
int QVToolExecute(ToolSite& site, Tool* tool, int mode, int flags);
// `out` receives the region the tool will produce; null when it has none.
int QVGetOutFrg(ToolSite& site, Tool* tool, FragmentPtr& out);
int QVFreezeError(ToolSite& site);
int QVUnfreezeError(ToolSite& site);
int QVSetErrorString(ToolSite& site, int code, std::string_view text);

// A short English sentence naming a status, for the error text.
const char* toolStatusText(int status);

} // namespace pigmenta
