/*
 * Keeps a registry of named tool factories, stores each tool's parameters as vectors of values
 * keyed by id, and wraps every host call so that a missing tool, a failing status or an exception
 * becomes a status code. Ids from the registry are 1-based positions in registration order, and 0
 * means not found. When a call fails, its status text goes to the site's error text through
 * fail(). While errors are frozen, setErrorText leaves the existing text in place, so a freeze
 * keeps an earlier message from being replaced by a later failure.
 */
#include "pattern/imaging/tool_host.h"

#include <exception>
#include <new>

namespace pigmenta {

namespace {

// Own parameter ids a tool may hold; the standard ids are listed below.
constexpr int kMaxOwnId = 63;

bool isStandardId(int id)
{
    switch (id) {
    case TP_IMAGE:
    case TP_MASKED_RECORD:
    case TP_SOURCE:
    case TP_FRAGMENT:
    case TP_PROCESSING:
    case TP_OPTIONS:
    case TP_RESERVED13:
    case TP_RESERVED14:
    case TP_MASK:
    case TP_PLACEMENT: return true;
    default: return false;
    }
}

// The kinds of value the standard ids accept (none always clears).
bool fitsStandardId(int id, const ParamValue& v)
{
    // Every standard id takes none, which is what clears it.
    if (std::holds_alternative<std::monostate>(v)) return true;
    switch (id) {
    case TP_IMAGE:
    case TP_SOURCE: return std::holds_alternative<WA*>(v);
    case TP_FRAGMENT:
    case TP_MASK: return std::holds_alternative<Fragment*>(v);
    case TP_PROCESSING: return std::holds_alternative<int>(v);
    case TP_PLACEMENT: return std::holds_alternative<Point>(v);
    // Ids not listed here accept any kind of value.
    default: return true; // zeroed records and reserved values: any zero-like value
    }
}

int fail(ToolSite& site, int status)
{
    // TOOL_OK leaves the error text alone; the status is always passed back, so callers can return
    // fail(...) directly.
    if (status != TOOL_OK) site.setErrorText(toolStatusText(status));
    return status;
}

} // namespace

int toolKindForType(uint32_t waType)
{
    switch (waType) {
    case WA_BILEVEL: return 0;
    case WA_PAL16: return 1;
    case WA_PAL256: return 2;
    case WA_GREY: return 3;
    // Any other image type maps to kind 4.
    default: return 4;
    }
}

// --- Tool -------------------------------------------------------------------------

int Tool::setParameter(int id, int index, const ParamValue& value)
{
    if (!(isStandardId(id) || (id >= 0 && id <= kMaxOwnId))) return TOOL_BAD_PARAMETER;
    if (index < 0 || index >= kMaxElements) return TOOL_BAD_PARAMETER;
    // Only negative ids get the kind check, so own ids 0..63 take values of any kind.
    if (id < 0 && !fitsStandardId(id, value)) return TOOL_BAD_PARAMETER;
    // None at index 0 drops the id with all its elements; none at a higher index is stored like
    // any other value.
    if (index == 0 && std::holds_alternative<std::monostate>(value)) {
        mParams.erase(id);
        return TOOL_OK;
    }
    std::vector<ParamValue>& elements = mParams[id];
    // Gaps below index are filled with default-constructed ParamValues.
    if (size_t(index) >= elements.size()) elements.resize(size_t(index) + 1);
    elements[size_t(index)] = value;
    return TOOL_OK;
}

int Tool::getParameter(int id, int index, ParamValue& value) const
{
    auto it = mParams.find(id);
    if (it == mParams.end()) {
        // An unset id reads as none, so a caller can ask before anything was set.
        if (index != 0) return TOOL_BAD_PARAMETER;
        value = std::monostate{};
        return TOOL_OK;
    }
    if (index < 0 || size_t(index) >= it->second.size()) return TOOL_BAD_PARAMETER;
    value = it->second[size_t(index)];
    return TOOL_OK;
}

int Tool::paramDimension(int id) const
{
    auto it = mParams.find(id);
    // The count is the highest index ever stored plus one, gaps included.
    return it == mParams.end() ? 0 : int(it->second.size());
}

// --- ToolSite ---------------------------------------------------------------------

int ToolSite::registerTool(std::string name, ToolFactory factory)
{
    for (size_t i = 0; i < mTools.size(); ++i) {
        if (mTools[i].name == name) {
            // Registering a name again replaces its factory but keeps its id.
            mTools[i].factory = std::move(factory);
            return int(i + 1);
        }
    }
    mTools.push_back(Entry{std::move(name), std::move(factory)});
    return int(mTools.size());
}

int ToolSite::toolId(std::string_view name) const
{
    for (size_t i = 0; i < mTools.size(); ++i)
        if (mTools[i].name == name) return int(i + 1);
    return 0;
}

ToolPtr ToolSite::makeTool(std::string_view name) const
{
    const int id = toolId(name);
    // A registered name whose factory is empty also yields no tool.
    if (id == 0 || !mTools[size_t(id - 1)].factory) return nullptr;
    return mTools[size_t(id - 1)].factory();
}

void ToolSite::setErrorText(std::string text)
{
    // While errors are frozen the earlier text is kept.
    if (!errorsFrozen()) mErrorText = std::move(text);
}

// --- Host calls -------------------------------------------------------------------

ToolPtr QVCreateTool(ToolSite& site, std::string_view name)
{
    ToolPtr tool;
    try {
        tool = site.makeTool(name);
    } catch (const std::bad_alloc&) {
        tool.reset();
    }
    if (!tool) site.setErrorText("Cannot create tool " + std::string(name));
    return tool;
}

int QVDeleteTool(ToolSite& site, ToolPtr& tool)
{
    if (!tool) return fail(site, TOOL_BAD_HANDLE);
    tool.reset();
    return TOOL_OK;
}

int QVGetRegToolIDNumber(const ToolSite& site, std::string_view name)
{
    return site.toolId(name);
}

int QVGetCapsFlags(ToolSite& site, Tool* tool, int kind)
{
    if (!tool) {
        fail(site, TOOL_BAD_HANDLE);
        // Returns a caps value rather than a status; the error text is still set.
        return TOOL_WAY_CANNOT;
    }
    return tool->capsFlags(kind);
}

int QVSetParameter(ToolSite& site, Tool* tool, int id, int index, const ParamValue& value)
{
    if (!tool) return fail(site, TOOL_BAD_HANDLE);
    return fail(site, tool->setParameter(id, index, value));
}

int QVGetParameter(ToolSite& site, Tool* tool, int id, int index, ParamValue& value)
{
    if (!tool) return fail(site, TOOL_BAD_HANDLE);
    return fail(site, tool->getParameter(id, index, value));
}

int QVGetParamDimension(ToolSite& site, Tool* tool, int id)
{
    if (!tool) {
        // A null tool reports dimension 0, the same as an unset id.
        fail(site, TOOL_BAD_HANDLE);
        return 0;
    }
    return tool->paramDimension(id);
}

int QVToolExecute(ToolSite& site, Tool* tool, int mode, int flags)
{
    if (!tool) return fail(site, TOOL_BAD_HANDLE);
    // The one boundary where exceptions from a tool's work (allocation, OpenCV)
    // become statuses; nothing above this throws.
    try {
        return fail(site, tool->execute(mode, flags));
    } catch (const std::bad_alloc&) {
        return fail(site, TOOL_NO_MEMORY);
    } catch (const std::exception& e) {
        // The exception's own text is kept, because TOOL_FAILED is returned without fail(), which
        // would otherwise overwrite it with the generic status text.
        site.setErrorText(e.what());
        return TOOL_FAILED;
    }
}

int QVGetOutFrg(ToolSite& site, Tool* tool, FragmentPtr& out)
{
    if (!tool) return fail(site, TOOL_BAD_HANDLE);
    try {
        // Only allocation failure is caught here; any other exception propagates to the caller.
        out = tool->outFragment();
    } catch (const std::bad_alloc&) {
        return fail(site, TOOL_NO_MEMORY);
    }
    return TOOL_OK;
}

int QVFreezeError(ToolSite& site)
{
    site.freezeErrors();
    return TOOL_OK;
}

int QVUnfreezeError(ToolSite& site)
{
    site.unfreezeErrors();
    return TOOL_OK;
}

int QVSetErrorString(ToolSite& site, int, std::string_view text)
{
    // The numeric argument is ignored, and a freeze still applies.
    site.setErrorText(std::string(text));
    return TOOL_OK;
}

const char* toolStatusText(int status)
{
    switch (status) {
    // Success has an empty text.
    case TOOL_OK: return "";
    case TOOL_NOT_CREATED: return "Tool or output fragment not created";
    case TOOL_NO_MEMORY: return "Not enough memory";
    case TOOL_NOT_REGISTERED: return "Tool not registered";
    case TOOL_WRONG_KIND: return "The tool cannot work on this image";
    case TOOL_BAD_HANDLE: return "No tool";
    case TOOL_BAD_PARAMETER: return "Bad tool parameter";
    case TOOL_MISSING_PARAMETER: return "Missing tool parameter";
    case TOOL_BAD_MODE: return "The tool does not work this way";
    default: return "Tool failed";
    }
}

} // namespace pigmenta
