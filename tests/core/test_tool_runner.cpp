/*
 * Tests the tool runner in two parts: reading a tool's parameter text against a format, and runs
 * that create a registered tool, give it standard and own parameters, execute it and delete it. A
 * ScriptedTool lets each test choose its capability answers, the work done on execute and its
 * output fragment. It writes each capsFlags, execute and setParameter call into a shared Trace
 * that outlives the tool. The ToolRunner fixture owns the ToolSite, registers the insert tool and
 * counts busy-cursor calls. Table tests reset the trace with *trace = Trace{} and call script
 * again for each case, so every case starts from an empty record.
 */
#include "pattern/tool_runner.h"

#include "pattern/tool_parameters.h"

#include "pattern/imaging/fragment.h"
#include "pattern/imaging/tool_host.h"
#include "pattern/imaging/tools/standard_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace pigmenta;

namespace {

// One host call a scripted tool saw.
struct Call {
    // Parameter id. Standard ids are negative, which is what standardSets filters on. Own
    // parameters are numbered from 0 in value order.
    int id;
    int index;
    ParamValue value;
};

// What a scripted tool reports to its test after the runner deleted it.
struct Trace {
    // Every setParameter the runner made, in call order, refused ones included.
    std::vector<Call> sets;
    // Kinds passed to capsFlags, in order; the way tests compare it to see which kinds were asked.
    std::vector<int> kindsAsked;
    std::vector<std::pair<int, int>> executes; // (mode, flags)
    // Raised by the tool's destructor; each test expects 1 for each tool the runner created.
    int deleted = 0;
};

// A test tool whose answers are given by the test: capability flags, the work
// done on execute and the output fragment. It records what the runner does.
class ScriptedTool : public Tool {
public:
    // By default the tool answers the in-place way for every kind.
    std::function<int(int kind)> caps = [](int) { return TOOL_WAY_IN_PLACE; };
    // By default the work does nothing and succeeds; tests replace it to read or fill the
    // parameters the runner set.
    std::function<int(ScriptedTool&, int mode)> work = [](ScriptedTool&, int) { return TOOL_OK; };
    // Empty by default, so outFragment returns nullptr.
    std::function<FragmentPtr()> out;
    int refuseId = 1000;        // setParameter of this id fails ...
    int refuseStatus = TOOL_OK; // ... with this status

    // The tool holds a share of the trace, so the test can still read the trace after the runner
    // has deleted the tool.
    explicit ScriptedTool(std::shared_ptr<Trace> trace) : mTrace(std::move(trace)) {}
    ~ScriptedTool() override { ++mTrace->deleted; }

    int capsFlags(int kind) const override
    {
        // The kind is logged before caps answers, which keeps the order of the runner's questions.
        mTrace->kindsAsked.push_back(kind);
        return caps(kind);
    }
    int execute(int mode, int flags) override
    {
        // Logged before the work runs, so a work that throws still counts as one execute.
        mTrace->executes.emplace_back(mode, flags);
        return work(*this, mode);
    }
    FragmentPtr outFragment() const override { return out ? out() : nullptr; }
    int setParameter(int id, int index, const ParamValue& value) override
    {
        // Recorded even when refused, which is why trace->sets.back() shows a refused id.
        mTrace->sets.push_back(Call{id, index, value});
        if (id == refuseId) return refuseStatus;
        // Accepted values go to the base class store, where image and fragment read them back.
        return Tool::setParameter(id, index, value);
    }

    // Reads back an image the runner stored under a standard id such as TP_SOURCE or TP_IMAGE.
    WA* image(int id) const { return imageParam(id); }
    Fragment* fragment(int id) const { return fragmentParam(id); }
    // Stores a value as the tool itself would (not recorded).
    void publish(int id, const ParamValue& v, int index = 0) { Tool::setParameter(id, index, v); }

private:
    std::shared_ptr<Trace> mTrace;
};

// Makes a w by h image of the given type with value in all three channels of every pixel.
WA filled(uint32_t type, int w, int h, uint8_t value)
{
    WA img = WA::create(type, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, value, value, value);
    return img;
}

// An 8-bit image whose pixel (x, y) is 10 * y + x.
WA numbered(int w, int h)
{
    WA img = WA::create(WA_GREY, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, uint8_t(10 * y + x));
    return img;
}

// Returns only the first channel, which for the grey test images is the pixel value.
uint8_t at(const WA& img, int x, int y)
{
    uint8_t r = 0, g = 0, b = 0;
    img.GetPixel(x, y, r, g, b);
    return r;
}

class ToolRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both counters feed TearDown, which requires one end call for each begin call.
        site.beginBusyCursor = [this] { ++busyBegun; };
        site.endBusyCursor = [this] { ++busyEnded; };
        // The masked runs need the insert tool; MaskedRunFailures shows a site without it failing
        // with TOOL_NOT_REGISTERED.
        registerInsertTool(site);
    }
    // Every run, whatever its end, shows the busy cursor once and restores it.
    void TearDown() override { EXPECT_EQ(busyBegun, busyEnded); }

    // Registers "scripted" as a tool set up by `setup`; its trace stays readable.
    void script(std::function<void(ScriptedTool&)> setup)
    {
        // Table tests call script once per case and expect the latest setup to be the one used for
        // that case's run.
        site.registerTool("scripted", [this, setup] {
            // Each tool the factory makes logs into the one fixture trace, however many times the
            // factory is called.
            auto tool = std::make_unique<ScriptedTool>(trace);
            setup(*tool);
            return tool;
        });
    }
    // Keeps only the negative-id calls, the standard parameters the runner sets itself, in their
    // original order.
    std::vector<Call> standardSets() const
    {
        std::vector<Call> out;
        for (const Call& c : trace->sets)
            if (c.id < 0) out.push_back(c);
        return out;
    }

    ToolSite site;
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    int busyBegun = 0;
    int busyEnded = 0;
};

// --- Parameter texts ---------------------------------------------------------------

TEST(ToolParameterText, WalksValuesAndFormatSideBySide)
{
    using V = std::vector<ParamValue>;
    // Forty characters, more than one item can hold; it is used for the truncation check at the
    // end.
    const std::string longItem(40, '7');
    struct Case {
        const char* values;
        const char* format;
        V want;
    } cases[] = {
        {"{120,80},0,300,300", "%p,%d,%d,%d", V{Point{120, 80}, 0, 300, 300}},
        {"3", "%d,%d,%d,%d", V{3}}, // fewer items: leading ones only
        {"15,15,0,0", "%d,%d,%d,%d", V{15, 15, 0, 0}},
        {"9000,{0,128,255}", "%d,%c", V{9000, PackedColor{128 * 256 + 255 * 65536}}},
        {" 7 ,\t8", "%d, %d", V{7, 8}}, // blanks around items and in the format
        {"1 2,3", "%d,%d", V{1, 3}},    // an item ends at a blank; the walk moves past the comma
        {"{1,{2,3}},4", "%s,%d", V{std::string("1,{2,3}"), 4}}, // nesting; outer brackets dropped
        {"(1,2],3", "%p,%d", V{Point{1, 2}, 3}},                // all bracket kinds count together
        {"{3,4", "%p", V{Point{3, 4}}},                         // an unclosed group runs to the end
        {"1,2,3,4", "%r", V{}}, // unbracketed, the item is "1": too few numbers
        {"{1,2,3,4},5", "%r,%d", V{Rect{1, 2, 3, 4}, 5}},
        {"-5,+7,12abc", "%d,%d,%d", V{-5, 7, 12}}, // sign; leading digits
        {"{1,2},5", "%c,%d", V{}},                 // too few numbers: stop
        {"5,abc,6", "%d,%d,%d", V{5}},             // no number: stop
        {"5,6", "%d,%x,%d", V{5}},                 // unknown conversion: stop
        {"5,6", "%5d,%d", V{}},
        {"", "%d", V{}},
        {"1,2", "", V{}},
        {"1,2", "no conversions", V{}},
        {"hello world,3", "%s,%d", V{std::string("hello"), 3}},
    };
    // The walk matches the n-th comma-separated item with the n-th conversion and stops at the
    // first failure, keeping what it already read. "5,abc,6" gives only 5, and %c packs
    // {0,128,255} as 128 * 256 + 255 * 65536 = 16744448.
    for (const Case& c : cases) {
        EXPECT_EQ(parseToolParameters(c.values, c.format), c.want)
            << '"' << c.values << "\" with \"" << c.format << '"';
    }
    // Items keep 31 characters (a 32-byte buffer).
    const V got = parseToolParameters(longItem + ",5", "%s,%d");
    // The forty-character item is cut to its first 31 characters, and the next item is still read
    // as 5.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<std::string>(got[0]), longItem.substr(0, 31));
    EXPECT_EQ(std::get<int>(got[1]), 5);
}

// --- Way 0: in place ------------------------------------------------------------------

TEST_F(ToolRunner, InPlaceSetsStandardParametersThenOwnAndExecutes)
{
    // The work writes 99 through the source parameter, which shows that the in-place way edits the
    // caller's image itself.
    script([](ScriptedTool& t) {
        t.work = [](ScriptedTool& self, int) {
            WA* img = self.image(TP_SOURCE);
            img->SetPixel(0, 0, 99);
            return TOOL_OK;
        };
    });
    WA img = filled(WA_GREY, 4, 3, 0);
    FragmentPtr frg = CreateRectFrg(Rect{1, 1, 2, 1});
    // RunToolInPlace returns 1 on success and 0 on failure; every later test relies on this too.
    ASSERT_EQ(RunToolInPlace(site, "scripted", img, "5,6,0,0", "%d,%d,%d,%d", frg.get()), 1);
    EXPECT_EQ(site.lastToolStatus(), TOOL_OK);
    EXPECT_EQ(at(img, 0, 0), 99);

    // Expected order: processing flag 1, the caller's image, the caller's fragment, a zeroed
    // options record, two reserved ids set to 0, then an empty mask.
    const std::vector<Call> standard = standardSets();
    const std::vector<std::pair<int, ParamValue>> want = {
        {TP_PROCESSING, 1},          {TP_SOURCE, &img},  {TP_FRAGMENT, frg.get()},
        {TP_OPTIONS, kZeroedRecord}, {TP_RESERVED13, 0}, {TP_RESERVED14, 0},
        {TP_MASK, std::monostate{}},
    };
    ASSERT_EQ(standard.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(standard[i].id, want[i].first) << i;
        EXPECT_EQ(standard[i].value, want[i].second) << "id " << want[i].first;
    }
    // Own parameters after the standard ones, in order.
    const int wantOwn[] = {5, 6, 0, 0};
    // Own ids 0 to 3 follow the seven standard calls, eleven sets in all.
    ASSERT_EQ(trace->sets.size(), want.size() + 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(trace->sets[want.size() + i].id, i);
        EXPECT_EQ(trace->sets[want.size() + i].value, ParamValue{wantOwn[i]});
    }
    // An in-place run executes with mode 1 and flags 2; the way-1 test below sees mode 0.
    EXPECT_EQ(trace->executes, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(trace->deleted, 1);
    EXPECT_EQ(busyBegun, 1);
}

TEST_F(ToolRunner, WithoutFragmentTheToolGetsTheWholeImage)
{
    // Filled in by the work during execute and checked after the run.
    Fragment* seen = nullptr;
    bool inverted = false;
    int type = -1;
    script([&](ScriptedTool& t) {
        t.work = [&](ScriptedTool& self, int) {
            seen = self.fragment(TP_FRAGMENT);
            inverted = IsFrgInverted(seen);
            type = GetFragmentType(seen);
            return TOOL_OK;
        };
    });
    WA img = filled(WA_TRUECOLOR, 3, 3, 1);
    ASSERT_EQ(RunToolInPlace(site, "scripted", img, "3,3,0,0", "%d,%d,%d,%d"), 1);
    ASSERT_NE(seen, nullptr);
    // With no fragment the tool receives an empty fragment marked inverted, which stands for the
    // whole image.
    EXPECT_EQ(type, FRG_EMPTY);
    EXPECT_TRUE(inverted);
}

TEST_F(ToolRunner, FewerValuesThanFormatStillRunsTheTool)
{
    script([](ScriptedTool&) {});
    WA img = filled(WA_GREY, 2, 2, 0);
    // Only "7" is read, so one own parameter is set and the tool still executes.
    ASSERT_EQ(RunToolInPlace(site, "scripted", img, "7", "%d,%d,%d,%d"), 1);
    int own = 0;
    for (const Call& c : trace->sets)
        own += c.id >= 0;
    EXPECT_EQ(own, 1);
    EXPECT_EQ(trace->executes.size(), 1u);
}

// --- Choosing the way -------------------------------------------------------------------

TEST_F(ToolRunner, WayComesFromKindZeroFinalAnswersOrTheImageKind)
{
    // Ways answered per kind: `onlyKind` gets `way`, every other kind `otherWay`.
    struct Case {
        const char* what;
        int onlyKind;
        int way;
        int otherWay;
        uint32_t imageType;
        int wantStatus;
        std::vector<int> wantKinds;
    } cases[] = {
        // clang-format off
        {"final answer 3 stops at kind 0",             0, 3, 3, WA_TRUECOLOR, TOOL_WRONG_KIND, {0}},
        {"final answer 5 even when the image kind could", 0, 5, 0, WA_GREY,   TOOL_WRONG_KIND, {0}},
        {"type 8 asks kind 3",                         3, 0, 2, WA_GREY,      TOOL_OK,         {0, 3}},
        {"type 4 asks kind 2",                         2, 0, 2, WA_PAL256,    TOOL_OK,         {0, 2}},
        {"true colour asks kind 4",                    4, 0, 2, WA_TRUECOLOR, TOOL_OK,         {0, 4}},
        {"bilevel asks kind 0 twice",                  0, 0, 2, WA_BILEVEL,   TOOL_OK,         {0, 0}},
        {"16 colours asks kind 1",                     1, 0, 2, WA_PAL16,     TOOL_OK,         {0, 1}},
        {"way 2 cannot",                               3, 2, 2, WA_GREY,      TOOL_WRONG_KIND, {0, 3}},
        {"way 7 cannot",                               3, 7, 7, WA_GREY,      TOOL_WRONG_KIND, {0, 3}},
        // clang-format on
    };
    // Kind 0 is always asked first. A final answer there, 3 or 5 here, ends the run with
    // TOOL_WRONG_KIND. Otherwise the kind of the image is asked. For a grey image that is kind 3:
    // an answer of 0 runs the tool, while 2 or 7 end the run with TOOL_WRONG_KIND after kinds {0,
    // 3}.
    for (const Case& c : cases) {
        *trace = Trace{};
        script([&](ScriptedTool& t) {
            t.caps = [&c](int kind) { return kind == c.onlyKind ? c.way : c.otherWay; };
        });
        // Empty values and format set no own parameters, so only the way decides the result.
        const int wantResult = c.wantStatus == TOOL_OK ? 1 : 0;
        WA img = WA::create(c.imageType, 4, 4);
        EXPECT_EQ(RunToolInPlace(site, "scripted", img, "", ""), wantResult) << c.what;
        EXPECT_EQ(site.lastToolStatus(), c.wantStatus) << c.what;
        EXPECT_EQ(trace->kindsAsked, c.wantKinds) << c.what;
        EXPECT_EQ(trace->executes.size(), size_t(wantResult)) << c.what;
        // The tool is deleted even when the way check fails before execute.
        EXPECT_EQ(trace->deleted, 1) << c.what;
    }
}

// --- Failures ---------------------------------------------------------------------------

TEST_F(ToolRunner, UnknownToolFailsAndLeavesTheStatusAlone)
{
    // A sentinel status; an unknown tool name must leave it unchanged.
    site.setLastToolStatus(77);
    WA img = filled(WA_GREY, 2, 2, 5);
    WA out;
    EXPECT_EQ(RunToolInPlace(site, "no such tool", img, "3,3,0,0", "%d,%d,%d,%d"), 0);
    EXPECT_EQ(RunToolToNewImage(site, "no such tool", img, out, "", ""), 0);
    EXPECT_EQ(site.lastToolStatus(), 77);
    EXPECT_TRUE(out.isNull());
    // Both runs began the busy cursor although no tool was found, and TearDown checks that both
    // ended it.
    EXPECT_EQ(busyBegun, 2);
}

TEST_F(ToolRunner, RefusedParameterEndsTheRunWithItsStatus)
{
    script([](ScriptedTool& t) {
        // Id 1 is the second of the four values, so id 0 is set, id 1 is refused, and ids 2 and 3
        // are never sent.
        t.refuseId = 1;
        t.refuseStatus = TOOL_BAD_PARAMETER;
    });
    WA img = filled(WA_GREY, 2, 2, 5);
    EXPECT_EQ(RunToolInPlace(site, "scripted", img, "3,3,0,0", "%d,%d,%d,%d"), 0);
    EXPECT_EQ(site.lastToolStatus(), TOOL_BAD_PARAMETER);
    EXPECT_TRUE(trace->executes.empty());
    EXPECT_EQ(trace->sets.back().id, 1); // nothing set after the refused one
    EXPECT_EQ(trace->deleted, 1);
}

TEST_F(ToolRunner, CleanUpAfterFailureDoesNotReplaceTheRecordedError)
{
    // The tool fails, and then also fails the clearing of -1 that follows:
    // status and error text must stay those of the execution.
    script([](ScriptedTool& t) {
        // A new-image tool, so after the work the runner tries to clear TP_IMAGE.
        t.caps = [](int) { return TOOL_WAY_NEW_IMAGE; };
        t.work = [](ScriptedTool& self, int) {
            // The refusal is set up only during execute, so the standard parameters sent before it
            // are still accepted.
            self.refuseId = TP_IMAGE;
            self.refuseStatus = TOOL_BAD_HANDLE;
            return TOOL_MISSING_PARAMETER;
        };
    });
    WA img = filled(WA_GREY, 2, 2, 5);
    WA out;
    EXPECT_EQ(RunToolToNewImage(site, "scripted", img, out, "", ""), 0);
    EXPECT_EQ(site.lastToolStatus(), TOOL_MISSING_PARAMETER);
    EXPECT_EQ(site.errorText(), toolStatusText(TOOL_MISSING_PARAMETER));
    // The site must not be left with its errors frozen after this double failure.
    EXPECT_FALSE(site.errorsFrozen());
    ASSERT_FALSE(trace->sets.empty());
    EXPECT_EQ(trace->sets.back().id, TP_IMAGE); // the clearing was attempted
    EXPECT_EQ(trace->deleted, 1);
    EXPECT_TRUE(out.isNull());
}

TEST_F(ToolRunner, ExceptionsFromAToolBecomeStatuses)
{
    script([](ScriptedTool& t) {
        // The runner must catch the exception: bad_alloc becomes TOOL_NO_MEMORY, and the tool is
        // still deleted.
        t.work = [](ScriptedTool&, int) -> int { throw std::bad_alloc(); };
    });
    WA img = filled(WA_GREY, 2, 2, 5);
    EXPECT_EQ(RunToolInPlace(site, "scripted", img, "", ""), 0);
    EXPECT_EQ(site.lastToolStatus(), TOOL_NO_MEMORY);
    EXPECT_EQ(trace->deleted, 1);
}

// --- Way 1 ------------------------------------------------------------------------------

// A way-1 tool that publishes, per `answer`: 0 a new image (pixels + 1),
// 1 the input itself, 2 nothing.
void newImageTool(ScriptedTool& t, int answer)
{
    t.caps = [](int) { return TOOL_WAY_NEW_IMAGE; };
    // The copies of the lambda share made, which keeps the new image alive after execute so the
    // runner can take it from TP_IMAGE.
    t.work = [answer, made = std::make_shared<WA>()](ScriptedTool& self, int) {
        WA* in = self.image(TP_SOURCE);
        // Answer 1 publishes the source image itself as the result.
        if (answer == 1) self.publish(TP_IMAGE, in);
        if (answer != 0) return TOOL_OK;
        *made = WA::create(in->type(), in->width(), in->height());
        for (int y = 0; y < in->height(); ++y)
            for (int x = 0; x < in->width(); ++x)
                made->SetPixel(x, y, uint8_t(at(*in, x, y) + 1));
        self.publish(TP_IMAGE, made.get());
        return TOOL_OK;
    };
}

TEST_F(ToolRunner, NewImageWayUsedInPlace)
{
    struct Case {
        int answer;
        uint8_t wantPixel;
    } cases[] = {{0, 11}, {1, 10}, {2, 10}};
    // Answer 0 writes pixels of 11 back into the image. Answers 1 and 2 leave the 10, whether the
    // tool returned its input or nothing.
    for (const Case& c : cases) {
        *trace = Trace{};
        script([&](ScriptedTool& t) { newImageTool(t, c.answer); });
        WA img = filled(WA_GREY, 3, 2, 10);
        ASSERT_EQ(RunToolInPlace(site, "scripted", img, "", ""), 1) << c.answer;
        EXPECT_EQ(at(img, 2, 1), c.wantPixel) << c.answer;
        // Mode 0 on the new-image way, against mode 1 on the in-place way.
        EXPECT_EQ(trace->executes, (std::vector<std::pair<int, int>>{{0, 2}}));
        // -4, -9, -1 none before the work; a new image is let go of after it.
        std::vector<int> ids;
        for (const Call& call : trace->sets)
            ids.push_back(call.id);
        // Only source, options and a cleared TP_IMAGE are set before execute; a made image adds
        // one more TP_IMAGE clearing.
        std::vector<int> want = {TP_SOURCE, TP_OPTIONS, TP_IMAGE};
        if (c.answer == 0) want.push_back(TP_IMAGE);
        EXPECT_EQ(ids, want) << c.answer;
        // Whichever clearing comes last, it sets an empty value.
        EXPECT_EQ(trace->sets.back().value, ParamValue{});
    }
}

TEST_F(ToolRunner, NewImageKeepsTheSourceAndHandsOverTheResult)
{
    script([](ScriptedTool& t) { newImageTool(t, 0); });
    const WA img = filled(WA_GREY, 3, 2, 10);
    WA out;
    ASSERT_EQ(RunToolToNewImage(site, "scripted", img, out, "", ""), 1);
    EXPECT_EQ(at(img, 0, 0), 10);
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(at(out, 0, 0), 11);
    EXPECT_EQ(out.useCount(), 1); // the tool let go of it

    // A tool that only works in place and a new-image tool that publishes nothing both count as
    // the wrong kind for RunToolToNewImage.
    struct Case {
        const char* what;
        std::function<void(ScriptedTool&)> setup;
    } failures[] = {
        {"in-place tool", [](ScriptedTool& t) { t.caps = [](int) { return TOOL_WAY_IN_PLACE; }; }},
        {"no image", [](ScriptedTool& t) { newImageTool(t, 2); }},
    };
    for (const Case& c : failures) {
        *trace = Trace{};
        script(c.setup);
        WA none;
        EXPECT_EQ(RunToolToNewImage(site, "scripted", img, none, "", ""), 0) << c.what;
        EXPECT_EQ(site.lastToolStatus(), TOOL_WRONG_KIND) << c.what;
        EXPECT_TRUE(none.isNull()) << c.what;
        EXPECT_EQ(trace->deleted, 1) << c.what;
    }
}

// --- Masked runs -------------------------------------------------------------------------

// A masked tool whose output fragment is `outRect`; it fills the result with
// `value` where `keep(i, j)` holds and marks those mask pixels.
void maskedTool(ScriptedTool& t, Rect outRect, uint8_t value, std::function<bool(int, int)> keep)
{
    t.caps = [](int) { return TOOL_WAY_IN_PLACE | 0x08; };
    // Each call to outFragment makes a new rect fragment of outRect.
    t.out = [outRect] { return CreateRectFrg(outRect); };
    t.work = [value, keep](ScriptedTool& self, int) {
        // The tool draws into the result image and mask the runner handed it, in result
        // coordinates starting at (0, 0).
        WA* result = self.image(TP_IMAGE);
        WA* mask = GetMaskWA(self.fragment(TP_MASK));
        for (int j = 0; j < result->height(); ++j)
            for (int i = 0; i < result->width(); ++i)
                if (keep(i, j)) {
                    result->SetPixel(i, j, value);
                    // 255 marks a pixel to paste; mask pixels the tool leaves alone keep the
                    // image's old value there.
                    mask->SetPixel(i, j, 255);
                }
        return TOOL_OK;
    };
}

TEST_F(ToolRunner, MaskedRunSetsItsParametersAndPastesThroughTheMask)
{
    const Rect out{0, 0, 3, 2};
    script([&](ScriptedTool& t) {
        maskedTool(t, out, 9, [](int i, int j) { return (i + j) % 2 == 0; });
    });
    WA img = filled(WA_GREY, 8, 6, 1);
    FragmentPtr frg = CreateRectFrg(Rect{2, 2, 4, 3});
    // The fragment's bound is 4 by 3 at (2, 2), and the tool's output fragment is 3 by 2.
    ASSERT_EQ(RunToolInPlace(site, "scripted", img, "4", "%d", frg.get()), 1) << site.errorText();

    // Centred on the fragment's bound: corner (2 + 2 - 1, 2 + 1 - 1) = (3, 2).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Image pixel (x, y) maps to result pixel (i, j) relative to the corner (3, 2).
            const int i = x - 3, j = y - 2;
            // Pasted pixels are the checkerboard ones inside the 3 by 2 result.
            const bool pasted = i >= 0 && i < 3 && j >= 0 && j < 2 && (i + j) % 2 == 0;
            EXPECT_EQ(at(img, x, y), pasted ? 9 : 1) << x << "," << y;
        }
    const std::vector<Call> standard = standardSets();
    std::vector<int> ids;
    for (const Call& c : standard)
        ids.push_back(c.id);
    // Thirteen standard calls: the usual seven, then six more for the masked run.
    const std::vector<int> want = {TP_PROCESSING, TP_SOURCE,     TP_FRAGMENT, TP_OPTIONS,
                                   TP_RESERVED13, TP_RESERVED14, TP_MASK,     TP_MASKED_RECORD,
                                   TP_RESERVED13, TP_MASK,       TP_IMAGE,    TP_IMAGE,
                                   TP_MASK};
    EXPECT_EQ(ids, want);
    // Processing is 2 here, against 1 in the plain in-place run.
    EXPECT_EQ(standard[0].value, ParamValue{2});
    EXPECT_EQ(standard[8].value, ParamValue{}); // -13 none in a masked run
    EXPECT_EQ(trace->executes, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(ToolRunner, MaskedResultPlacement)
{
    struct Case {
        const char* what;
        Rect outRect;  // the tool's output fragment
        Rect fragment; // the caller's fragment
        bool invert;
        bool anchors; // the tool gives -23 = {(6, 4), (1, 1)}
        Point wantCorner;
        int wantW, wantH;
    } cases[] = {
        // clang-format off
        {"centred on the fragment",       {0, 0, 3, 2}, {1, 1, 2, 2}, false, false, {1, 1}, 3, 2},
        // 8/2 - 3/2 = 3 (halves rounded separately), not (8 - 3) / 2 = 2.
        {"inverted: centred on the image", {0, 0, 3, 3}, {1, 1, 2, 2}, true,  false, {3, 2}, 3, 3},
        {"offset output grows the result", {1, 2, 2, 1}, {0, 0, 8, 7}, false, false, {3, 2}, 3, 3},
        {"result wider than the area",    {0, 0, 5, 1}, {4, 3, 2, 1}, false, false, {3, 3}, 5, 1},
        {"anchors from the tool",         {0, 0, 2, 2}, {0, 0, 1, 1}, false, true,  {5, 3}, 2, 2},
        // clang-format on
    };
    // The corner is the area's centre minus half the result, with each half rounded down on its
    // own. The area is the fragment's bound, or the whole 8 by 7 image when the fragment is
    // inverted. Bound {4,3,2,1} with a 5 by 1 result gives (4 + 1 - 2, 3 + 0 - 0) = (3, 3). An
    // output fragment at (1, 2) sized 2 by 1 makes the result 3 by 3, reaching its right and
    // bottom edges.
    for (const Case& c : cases) {
        *trace = Trace{};
        script([&](ScriptedTool& t) {
            maskedTool(t, c.outRect, 9, [](int, int) { return true; });
            if (!c.anchors) return;
            auto fill = t.work;
            // The anchors are published before the fill runs. With them, the corner is (6, 4)
            // minus (1, 1) = (5, 3), and the centring rule is not used.
            t.work = [fill](ScriptedTool& self, int mode) {
                self.publish(TP_PLACEMENT, Point{6, 4}, 0);
                self.publish(TP_PLACEMENT, Point{1, 1}, 1);
                return fill(self, mode);
            };
        });
        WA img = filled(WA_GREY, 8, 7, 0);
        FragmentPtr frg = CreateRectFrg(c.fragment);
        SetFrgInversion(frg.get(), c.invert);
        ASSERT_EQ(RunToolInPlace(site, "scripted", img, "", "", frg.get()), 1) << c.what;
        const Rect want{c.wantCorner.x, c.wantCorner.y, c.wantW, c.wantH};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(at(img, x, y), want.contains(x, y) ? 9 : 0)
                    << c.what << " at " << x << "," << y;
    }
}

TEST_F(ToolRunner, MaskedRunFailures)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedTool&)> change;
        bool insertTool;
        int wantStatus;
    } cases[] = {
        {"no output fragment", [](ScriptedTool& t) { t.out = nullptr; }, true, TOOL_NOT_CREATED},
        {"empty output fragment", [](ScriptedTool& t) { t.out = [] { return CreateEmptyFrg(0); }; },
         true, TOOL_NO_MEMORY},
        {"tool drops its fragment",
         [](ScriptedTool& t) {
             // Wraps the fill so the tool clears its own fragment first; the runner must then end
             // the run with TOOL_WRONG_KIND.
             auto fill = t.work;
             t.work = [fill](ScriptedTool& self, int mode) {
                 self.publish(TP_FRAGMENT, std::monostate{});
                 return fill(self, mode);
             };
         },
         true, TOOL_WRONG_KIND},
        {"tool fails",
         [](ScriptedTool& t) { t.work = [](ScriptedTool&, int) { return TOOL_BAD_PARAMETER; }; },
         true, TOOL_BAD_PARAMETER},
        {"no paste tool", [](ScriptedTool&) {}, false, TOOL_NOT_REGISTERED},
    };
    for (const Case& c : cases) {
        // A new site for each case, so the insert tool can be left out and nothing carries over
        // from the fixture site.
        ToolSite fresh;
        *trace = Trace{};
        if (c.insertTool) registerInsertTool(fresh);
        fresh.registerTool("scripted", [&] {
            auto tool = std::make_unique<ScriptedTool>(trace);
            maskedTool(*tool, Rect{0, 0, 2, 2}, 9, [](int, int) { return true; });
            c.change(*tool);
            return tool;
        });
        WA img = numbered(5, 5);
        // A copy to compare with afterwards; every failure must leave the image's pixels
        // unchanged.
        const WA before = img;
        EXPECT_EQ(RunToolInPlace(fresh, "scripted", img, "", ""), 0) << c.what;
        EXPECT_EQ(fresh.lastToolStatus(), c.wantStatus) << c.what;
        EXPECT_TRUE(img.samePixels(before)) << c.what;
        EXPECT_EQ(trace->deleted, 1) << c.what;
        if (!c.insertTool) {
            EXPECT_EQ(fresh.errorText(), "Insert fragment");
        }
        EXPECT_FALSE(fresh.errorsFrozen()) << c.what;
    }
}

// A masked tool end to end: mirror the fragment's pixels left to right.
TEST_F(ToolRunner, MaskedMirrorOfAnEllipseChangesOnlyItsPixels)
{
    // An ellipse inside a 6 by 5 box at (1, 2); only pixels inside the ellipse should change.
    const Rect box{1, 2, 6, 5};
    FragmentPtr ellipse = CreateEllipticFrg(box);
    script([&](ScriptedTool& t) {
        // Only kind 3 gets an answer, the kind the way test shows is asked for grey images. Kind 0
        // gets TOOL_WAY_CANNOT, which lets the run go on.
        t.caps = [](int k) { return k == 3 ? (TOOL_WAY_IN_PLACE | 0x20) : TOOL_WAY_CANNOT; };
        t.out = [&] { return CreateRectFrg(Rect{0, 0, box.width, box.height}); };
        t.work = [&](ScriptedTool& self, int) {
            const WA* src = self.image(TP_SOURCE);
            const Fragment* f = self.fragment(TP_FRAGMENT);
            WA* result = self.image(TP_IMAGE);
            WA* mask = GetMaskWA(self.fragment(TP_MASK));
            for (int j = 0; j < box.height; ++j)
                for (int i = 0; i < box.width; ++i) {
                    // Result column i reads the source column mirrored within the box: i = 0 reads
                    // the box's last column, and i = width - 1 reads its first.
                    result->SetPixel(i, j, at(*src, box.right() - 1 - i, box.y + j));
                    // The mask covers only the ellipse, so pixels in the box corners keep their
                    // old values.
                    mask->SetPixel(i, j, f->contains(box.x + i, box.y + j) ? 255 : 0);
                }
            return TOOL_OK;
        };
    });
    WA img = numbered(9, 8);
    // A second image with the same numbers, built separately from img, for comparison.
    const WA before = numbered(9, 8);
    ASSERT_EQ(RunToolInPlace(site, "scripted", img, "", "", ellipse.get()), 1) << site.errorText();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            // In image coordinates the mirror of x is box.x + box.right() - 1 - x, the same map
            // the work uses with i = x - box.x.
            const uint8_t want = ellipse->contains(x, y)
                                     ? at(before, box.x + box.right() - 1 - x, y)
                                     : at(before, x, y);
            EXPECT_EQ(at(img, x, y), want) << x << "," << y;
        }
}

} // namespace
