// The guide record, show and hide, the walkthrough steps and the shipped guide data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "guide_fixture.hpp"
#include "modules/script/guide_fun/guide.hpp"

namespace guide_test {
namespace {

namespace native = gamelayer::native::guide;

using GuideRecordTest = GuideTest;

// Runs each setter once and compares the whole record, so a key written too many fails as well as
// one missing. The second round then shows that the setters merge into the record and don't
// replace it.
TEST_F(GuideRecordTest, OperationsWriteTheirKeys) {
    call("tkguide.setFunctionArea", {1, 2, 3, 4});
    call("tkguide.setArrowData", {3, 120, 60, 10, 20, "note"});
    call("tkguide.setGuideType", {10});
    call("tkguide.setGuideExData", {"a", 5, 6});
    EXPECT_EQ(guide(), (Record{{"function_area_x", 1}, {"function_area_y", 2}, {"function_area_w", 3},
                               {"function_area_h", 4}, {"arrow_direction", 3}, {"arrow_board_w", 120},
                               {"arrow_board_h", 60}, {"arrow_board_x", 10}, {"arrow_board_y", 20},
                               {"arrow_note", "note"}, {"guide_type", 10}, {"value_1", "a"}, {"value_2", 5},
                               {"value_3", 6}}));
    call("tkguide.setGuideExData", {"b"});
    call("tkguide.setGuideData", {"value_3", false});
    EXPECT_EQ(guide().at("value_1"), Value("b"));
    EXPECT_EQ(guide().at("value_2"), Value(5)) << "a value not given keeps its key";
    EXPECT_EQ(guide().at("value_3"), Value(6)) << "false is not stored";
    EXPECT_EQ(call("tkguide.getGuideData", {"value_2"}), Values{5});
    call("tkguide.clearGuideData");
    EXPECT_TRUE(guide().empty());
    // Writing and clearing the record raises no event; that is left to show and hide.
    EXPECT_TRUE(layer.host.events.empty());
}

// The record is captured while the event is dispatched, so finding guide_type 30 in it proves the
// type was written before the event was raised. value_1 shows that show keeps what was already
// there.
TEST_F(GuideRecordTest, ShowWritesTheTypeThenRaisesShow) {
    call("tkguide.setGuideData", {"value_1", 7});
    call("tkguide.show", {30});
    expect_raised({shown({{"value_1", 7}, {"guide_type", 30}})}, "show");
}

// Only an explicit false keeps the record; no argument, true and 0 all clear it, as 0 counts as
// true in the script's language.
TEST_F(GuideRecordTest, HideClearsUnlessGivenFalse) {
    const struct Case {
        const char* what;
        Values args;
        bool clears;
    } cases[] = {
        {"no argument", {}, true},
        {"true", {true}, true},
        {"false", {false}, false},
        {"0 is true", {0}, true},
    };
    for (const Case& c : cases) {
        // Filled again for each case, because the cases that clear leave nothing behind to test
        // the next one with.
        call("tkguide.setGuideExData", {"kept", 2});
        const Record before = guide();
        call("tkguide.hide", c.args);
        // An empty record in the event means the clearing comes before the event is raised, not
        // after it.
        expect_raised({hidden(c.clears ? Record{} : before)}, c.what);
        EXPECT_EQ(guide().empty(), c.clears) << c.what;
    }
}

// Each step writes exactly its row, shows its type and makes its state current.
struct GuideStepTest : GuideTest, ::testing::WithParamInterface<Overlay> {};

// Each row of kSteps is one test. It reaches the step in the way the guide would, compares the
// full record, then sends a time-out to find out which state the step left behind.
TEST_P(GuideStepTest, WritesExactlyItsRow) {
    const Overlay s = GetParam();
    const std::string w(s.name);
    // The walkthrough's name and step number travel in the record itself, as value_1 and value_2.
    Record want = keys_of(s) + Record{{"value_1", w}, {"value_2", s.step}};
    // This one step carries a further value, so the exact comparison needs it added by hand.
    if (w == "chong_wu" && s.step == 1) want["value_3"] = Value(38000);
    if (s.step == 1) {
        call("tkguide.setGuideExData", {w});
        call("tkguide.showNewFuncGuideStart", {w});
    } else {
        // A later step is reached by a touch from the one before. Starting gong_ji_mo_shi, whose
        // single row has the state funcGuide, puts the guide in a state that takes touches. Its
        // record is then swapped for the wanted walkthrough at the previous step: for chong_wu
        // step 3 it holds chong_wu and 2, and the touch must show row 3.
        call("tkguide.showNewFuncGuideStart", {"gong_ji_mo_shi"});
        call("tkguide.clearGuideData");
        call("tkguide.setGuideExData", {w, s.step - 1});
        // Removes the show of gong_ji_mo_shi, so that only what the touch raises is compared.
        layer.host.events.clear();
        touch();
    }
    expect_raised({shown(want)}, "the step");
    // What a time-out does tells the state apart.
    time_out();
    // The state is not read directly; the three outcomes differ enough to identify it. Only step 2
    // of hang_hui takes the funcGuideNext branch.
    if (s.state == "funcGuide")
        expect_raised({hidden()}, "funcGuide: hidden and cleared");
    else if (s.state == "funcGuideNext")
        expect_raised({hidden(want)}, "funcGuideNext: hidden, kept");
    else
        expect_raised({}, "funcGuideEnd: no time-out");
}

// The step number is needed in the name because test names must be unique: chong_wu alone would
// occur four times, while chong_wu_1 to chong_wu_4 don't clash.
INSTANTIATE_TEST_SUITE_P(Steps, GuideStepTest, ::testing::ValuesIn(kSteps), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.step);
});

// Checks what starting raises and, through a second event, which state it ends in. A name without
// a walkthrough hides the guide and leaves the normal state.
TEST_F(GuideRecordTest, WalkthroughStarts) {
    const Record ban_lv = Record{{"value_1", "ban_lv"}} + keys_of(steps_of("ban_lv")[0]) + Record{{"value_2", 1}};
    const struct Case {
        const char* what;
        const char* function;
        Value name;
        std::vector<Raised> raised;
    } cases[] = {
        {"a function without a walkthrough", "tkguide.showNewFuncGuideStart", "zhuan_sheng", {hidden()}},
        {"no name", "tkguide.showNewFuncGuideStart", nothing, {hidden()}},
        {"continued: reset, then the walkthrough with its name", "tkguide.showContinuesNewFuncGuide", "ban_lv",
         {hidden(), shown(ban_lv)}},
        {"continued without a walkthrough", "tkguide.showContinuesNewFuncGuide", "zhuan_sheng", {hidden(), hidden()}},
    };
    for (const Case& c : cases) {
        // A new layer for each case, since the state reached by one case would otherwise decide
        // how the next one answers.
        GuideLayer t;
        t.start();
        // A leftover key that no expected record contains, so each case also proves that the old
        // record was cleared first.
        t.call("tkguide.setGuideData", {"stale", 1});
        t.call(c.function, {c.name});
        t.expect_raised(c.raised, c.what);
        // Only the normal state shows the exit overlay.
        t.event("ui_open", {"GameRole::ExitAutoAttack"});
        // The last expected event tells the end state: fields[2] is value_1, so hide there means
        // normal and the exit overlay must appear. The ban_lv case ends with a show, so the same
        // event must raise nothing.
        if (c.raised.back().name == "lgc_guide" && c.raised.back().fields[2] == Value("hide"))
            t.expect_raised({shown(keys_of(fixed("showExitAutoAttack")))}, std::string(c.what) + ": normal");
        else
            t.expect_raised({}, std::string(c.what) + ": not normal");
    }
}

// Keeps the table from before the reload and compares it with the one found after, then looks into
// the new one to see that its handlers are filled in again.
TEST_F(GuideRecordTest, StateTablesAreMadeAnewOnEveryLoad) {
    const Value states = layer.get("tkguide.onTKEvent");
    ASSERT_TRUE(states.is_table());
    std::set<std::string> names;
    states.table()->for_each([&](const Value& k, const Value& v) {
        names.insert(plain_text(k));
        EXPECT_TRUE(v.is_table()) << plain_text(k);
    });
    // The script's states and the native list must match exactly, so a state added on one side
    // only fails here.
    EXPECT_EQ(names, std::set<std::string>(native::kStateNames.begin(), native::kStateNames.end()));
    // A handler takes the event's fields as arguments.
    call("tkguide.onTKEvent.normal.ui_open", {"GameRole::ExitAutoAttack", "", 0, 0, 0, 0, 0});
    expect_raised({shown(keys_of(fixed("showExitAutoAttack")))}, "a handler called directly");
    call("reload_script_data", {"script/guide_fun"});
    // The comparison is by identity, not content: a reload that filled the old table again would
    // fail.
    EXPECT_FALSE(layer.get("tkguide.onTKEvent").same_bits(states));
    EXPECT_TRUE(layer.get("tkguide.onTKEvent.funcGuide.lgc_guide").is_function());
    EXPECT_TRUE(layer.get("tkguide.onTKEvent.funcPre.msg_change").is_nil()) << "funcPre passes items and levels over";
}

// Calls the dispatcher directly with an event name, a name that has a handler in funcGuide
// although no walkthrough is running, a number and nil. None may raise an event or report an
// error.
TEST_F(GuideRecordTest, EventsWithoutAHandlerDoNothing) {
    for (const Value& name : {Value("lgc_finish"), Value("lgc_guide"), Value(5), Value()})
        call("tkguide.on_tk_event", {name});
    EXPECT_TRUE(layer.host.events.empty());
    EXPECT_TRUE(layer.host.errors.empty());
}

// Drives the same start and touch through the executable's text commands instead of a layer in the
// test's process.
TEST(GuideRun, WalkthroughStartsAndATouchEndsIt) {
    const auto [status, out] = run_executable(
        {"run"}, "call tkguide.showNewFuncGuideStart \"gong_ji_mo_shi\"\n"
                 "event lgc_guide source=\"GuidePanel::ccTouchBegan\" value_1=\"Yes\"\n");
    EXPECT_EQ(status, 0) << out;
    // The searched text is one piece, so the hide must follow the show and the call's empty result
    // directly, with no other event printed between them.
    EXPECT_NE(out.find("event lgc_guide: source=tkguide target=GuidePanel value_1=show\n=>\n"
                       "event lgc_guide: source=tkguide target=GuidePanel value_1=hide\n"),
              std::string::npos)
        << out;
}

// ---- the shipped data

struct GuideDataTest : ShippedSuite {
    static void expect_overlay_shape(const Value& o, const std::string& where);
};

// Checks one overlay of the shipped data for values the guide can use. A failed ASSERT leaves only
// this function, so the caller goes on to its next overlay.
void GuideDataTest::expect_overlay_shape(const Value& o, const std::string& where) {
    const Value texts = g("text_info");
    const Value type = at(o, {"type"});
    using T = native::GuideType;
    // Every type has a name but 11, the first pet step's.
    static const std::set<double> kTypes = {static_cast<double>(T::welcome),      static_cast<double>(T::to_npc),
                                            static_cast<double>(T::arrow_black),  11,
                                            static_cast<double>(T::arrow_normal), static_cast<double>(T::arrow_normal_time)};
    EXPECT_TRUE(type.is_number() && kTypes.count(type.number())) << where;
    EXPECT_TRUE(native::state_named(at(o, {"state"})).has_value()) << where;
    const Value area = at(o, {"area"});
    // An overlay without an area writes its type alone, so an arrow or a note without an area
    // would be a half-filled entry.
    if (area.is_nil()) {
        EXPECT_TRUE(at(o, {"arrow"}).is_nil() && at(o, {"note"}).is_nil()) << where << ": type alone";
        return;
    }
    // The length is checked before the elements are read, as the lines below take four numbers for
    // granted.
    ASSERT_EQ(length(area), 4u) << where;
    const double x = at(area, {1}).number(), y = at(area, {2}).number(), w = at(area, {3}).number(), h = at(area, {4}).number();
    // The far edges may touch the border: an area of 0, 0, 800, 480 passes, while one pixel more
    // in width or height fails.
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 800 && y + h <= 480) << where << ": inside the design space";
    const Value arrow = at(o, {"arrow"});
    ASSERT_EQ(length(arrow), 5u) << where;
    const double dir = at(arrow, {1}).number();
    // Relies on dir_up being the lowest and dir_right the highest value of the enum.
    EXPECT_TRUE(dir >= static_cast<int>(native::GuideArrow::dir_up) && dir <= static_cast<int>(native::GuideArrow::dir_right)) << where;
    const Value note = at(o, {"note"});
    // The note is a key into text_info, not the text itself, so both the key and its entry must be
    // texts.
    EXPECT_TRUE(note.is_text() && at(texts, {note}).is_text()) << where << ": the note has a text";
}

// Derives the expected names from the game's own order of functions, so a function added there
// without a walkthrough is noticed.
TEST_F(GuideDataTest, WalkthroughsAreTheGuidedFunctionsAndTheQueuedOne) {
    std::set<std::string> guided;
    // Follows the chain from ji_neng, each answer being the next question, until the answer is
    // empty or not a text.
    for (Value name("ji_neng"); name.is_text() && !name.text().empty();
         name = arg(layer->call("gdGame.getNextOpenFunction", {name}), 0))
        guided.insert(name.str());
    ASSERT_EQ(guided.size(), 15u);
    // zhuan_sheng is in the chain but has no walkthrough, and mei_ri_hu_song has one without being
    // in the chain, so the count stays at 15.
    guided.erase("zhuan_sheng");
    guided.insert("mei_ri_hu_song");
    const Value walkthroughs = g("tkguide").table()->get("showNewFuncGuide");
    std::set<std::string> names;
    std::size_t steps = 0;
    walkthroughs.table()->for_each([&](const Value& k, const Value& list) {
        names.insert(plain_text(k));
        steps += length(list);
        // Script lists count from 1, so the last index is the length itself.
        for (std::size_t i = 1; i <= length(list); ++i)
            expect_overlay_shape(at(list, {static_cast<double>(i)}), plain_text(k) + " " + std::to_string(i));
    });
    EXPECT_EQ(names, guided);
    // The same number as the rows of kSteps; a step added to the data needs a row there too.
    EXPECT_EQ(steps, 39u);
}

// The data holds twelve overlays against thirteen rows in kFixed: showNPCTalkFinished is
// showNPCTalk with its finished_note, which is why note 6 is checked separately.
TEST_F(GuideDataTest, FixedOverlaysAndGifts) {
    const Value overlays = g("tkguide").table()->get("guideOverlays");
    std::set<std::string> names;
    overlays.table()->for_each([&](const Value& k, const Value& o) {
        names.insert(plain_text(k));
        expect_overlay_shape(o, plain_text(k));
    });
    EXPECT_EQ(names, (std::set<std::string>{"showWelcome", "showToNPC", "showExitAutoAttack", "showTask", "showTaskNormal",
                                            "showAutoFight", "showNPCTalk", "showNewEquip", "showNewSkill",
                                            "showNewFuncConfirm", "showOpenMainMenu", "showNewGift"}));
    EXPECT_EQ(at(overlays, {"showNPCTalk", "finished_note"}), Value("guide_fun_6"));
    const Value gifts = g("tkguide").table()->get("newGiftBag");
    const std::pair<double, double> kGifts[] = {{10, -30006}, {20, -30007}, {30, 30008}, {35, 30009}, {40, 30010},
                                                {45, 30011},  {50, 30012},  {55, 30013}, {60, 30014}};
    // The loop below only looks up the listed levels; the size makes sure there is no further
    // level in the table.
    EXPECT_EQ(gifts.table()->size(), std::size(kGifts));
    for (const auto& [level, id] : kGifts) EXPECT_EQ(at(gifts, {level}), Value(id)) << level;
    const Value strong = g("tkguide").table()->get("strongGuide");
    ASSERT_EQ(length(strong), 4u);
    // The order is left free, but four entries giving four different names also rules out a
    // duplicate.
    std::set<std::string> strong_names;
    for (double i = 1; i <= 4; ++i) strong_names.insert(plain_text(at(strong, {i})));
    EXPECT_EQ(strong_names, (std::set<std::string>{"ji_neng", "zhuang_bei_qiang_hua", "rong_yv", "chong_wu"}));
}

}  // namespace
}  // namespace guide_test
