// The guide's states: host events leading through the transitions, each step with the events the
// guide raises and the guide record the host sees during each of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guide_fixture.hpp"

namespace guide_test {
namespace {

// First value of every touch event below; the third value, "Yes" or "No", is what the states of
// the guide look at when they decide whether to move on.
constexpr const char* kTouch = "GuidePanel::ccTouchBegan";
constexpr const char* kItemAdded = "HandleMessageItemAddNotifyEx";

// Gives a braced list of keys the type Record, since a bare braced list cannot stand as an operand
// of +.
Record with(std::initializer_list<std::pair<const std::string, Value>> keys) { return Record(keys); }
// value_1 holds whatever the state is about: a walkthrough name such as "hang_hui" or an item id
// such as 30105.
Record named(const Value& v1) { return {{"value_1", v1}}; }
// Meant to be added to the record of the moment: keys the overlay does not write, value_1 among
// them, are expected to outlive it.
Record overlay(std::string_view name) { return keys_of(fixed(name)); }

// The keys step k of a walkthrough writes, with the step number.
Record step_record(std::string_view walkthrough, int k) {
    // k counts from 1, so k = 1 reads element 0, while 0 or a number past the last step makes at()
    // throw. Callers add the result to a running record and rely on value_2 being replaced by the
    // new step number.
    Record r = keys_of(steps_of(walkthrough).at(static_cast<std::size_t>(k - 1))) + with({{"value_2", k}});
    // The later steps of chong_wu are built by adding to this one, so value_3 stays expected in
    // their records as well, unless a step's own keys replace it.
    if (walkthrough == "chong_wu" && k == 1) r = r + with({{"value_1", "chong_wu"}, {"value_3", 38000}});
    return r;
}

Raised func_pre(std::string_view name) {
    // The expected record holds the name and nothing else: what an earlier state left must be gone
    // by the time this panel is asked for. That is why the tests expect hidden() right before it.
    return panel("guide:showNewFuncPre", "GameUI", {"NewFunctionPanel"}, named(Value(name)));
}
Raised dungeon_note(double id, const Record& guide) {
    // The record is passed in because it differs with the moment: empty when the level opens no
    // function, already naming the new walkthrough when it does.
    return panel("guide:showDungeonNoteIfNeed", "GameUI", {"CopyNotifyTipPanel", id}, guide);
}
// Follows shown() of the same record wherever it is expected, so both take the same argument.
Raised task_hint(const Record& guide) { return panel("guide:showTaskNormal", "LeftTipsPanel", {0}, guide); }

// A skill list is a set: the ids are the keys and each value is just true.
TableRef skills(std::initializer_list<double> ids) {
    TableRef t = Table::make();
    for (double id : ids) t->set(Value(id), Value(true));
    return t;
}

// Kept apart from the gtest fixture so that a test with a table of cases can build a fresh script
// layer for each case. Such an instance gets no SetUp, so the test has to call start() itself
// before anything else.
struct GuideStates : GuideLayer {
    // A main-line quest under way.
    void main_quest(double id) { quest("current_task_list", id, 1, 3); }
    // Leaves the same mark that a first entry writes, so the next opening of "Game" counts as the
    // return of a known character. It has to come before that event.
    void entered_before(double pid) {
        hero("pid", pid);
        call("gdtolvik.set_sub_data", {"userData", "data_depend_pid", pid, "already_enter_game", 1});
    }
    // The trailing 555 comes back as value_2 of the record for new equipment; a skill book's
    // record has no such key.
    void item_added(double id, const Value& target = Value("")) { event("msg_change", {kItemAdded, target, 0, id, 0, 555}); }
    // Reads one key of the record kept for that pid, which lets a test compare two characters side
    // by side.
    Value settings(double pid, std::string_view key) {
        return arg(call("gdtolvik.get_sub_data", {"userData", "data_depend_pid", pid, key}), 0);
    }
    // Leads the guide into a state from normal.
    void enter(std::string_view state);
    // Only the normal state answers this one: the exit overlay is shown.
    void expect_normal() {
        // This probe is not neutral: it leaves the guide in the state the exit overlay leads to,
        // so later steps cannot count on normal. guide() is read after the event, which means that
        // leftover keys are accepted and just the overlay's own keys are pinned down.
        event("ui_open", {"GameRole::ExitAutoAttack"});
        expect_raised({shown(guide() + overlay("showExitAutoAttack"))}, "the state is normal");
    }
};

// Gets to each state by the events and calls a host would make, so a broken transition on the way
// also breaks the tests that start here. "normal", or a name no branch knows, sets up the hero and
// the quest and raises nothing further.
void GuideStates::enter(std::string_view state) {
    hero("job", 1);
    // getMainLineQuest answers the lowest main-line id, so quest 30 next to the gift's 41 would
    // win and the gift, which needs a quest past 40, would not be pointed at. The equipment branch
    // brings its own quest 5.
    if (state != "equip" && state != "gift") main_quest(30);
    if (state == "welcome") {
        // The welcome needs both a pid without the entry mark and level 1; at level 5 a first
        // entry shows nothing.
        hero("pid", 7);
        hero("level", 1);
        event("ui_open", {"Game", nothing, 1});
    } else if (state == "task") {
        event("ui_change", {"GameRole::touchScreenBegin"});
    } else if (state == "equip") {
        // Item 70002 is pointed at below level 10 and up to quest 20. Quest 5 and level 9 meet
        // both limits; otherwise the panel would open but the state would not change.
        main_quest(5);
        hero("level", 9);
        item_added(70002);
    } else if (state == "skill") {
        // Book 30105 needs level 15, and skill 101 is a lower level of the skill it teaches. With
        // 102 or 103 known the book would be passed over.
        hero("level", 15);
        call("gdtolvik.set_data", {"hero", "skill_list", skills({101})});
        item_added(30105);
    } else if (state == "funcPre") {
        // Level 31 opens zhuang_bei_jian_ding. The guide waits here until the panel reports
        // onShowNext, which is not sent.
        level_up(31);
    } else if (state == "funcConfirm" || state == "openMainMenu") {
        // Level 21 opens zhuang_bei_qiang_hua, one of the walkthroughs that strong() lists, so
        // onShowNext leads to the confirmation instead of straight to step 1. Closing the panel
        // then leads on to the main menu.
        level_up(21);
        event("ui_open", {"NewFunctionPanel::onShowNext"});
        if (state == "openMainMenu") event("ui_close", {"NewFunctionPanel::close"});
    } else if (state == "funcGuide" || state == "funcGuideNext" || state == "funcGuideEnd") {
        // Starts a walkthrough directly, without a level-up and its panel. For the other two
        // states the record is then pointed at step 1 of another walkthrough, and the touch below
        // goes on from there to a step of the wanted state.
        call("tkguide.showNewFuncGuideStart", {"gong_ji_mo_shi"});
        if (state == "funcGuideNext") call("tkguide.setGuideExData", {"hang_hui", 1});
        if (state == "funcGuideEnd") call("tkguide.setGuideExData", {"ji_neng", 1});
        if (state != "funcGuide") touch();
    } else if (state == "gift") {
        // The quest has to be set before the level-up, because the gift of level 10 is judged at
        // that moment.
        main_quest(41);
        level_up(10);
    }
    // Drops what was raised on the way, so the caller's next expectation covers just its own
    // event.
    layer.host.events.clear();
}

// Adds the gtest life cycle to GuideStates. Tests that loop over cases leave this started instance
// alone and work on their own.
struct GuideStatesTest : ::testing::Test, GuideStates {
    void SetUp() override { start(); }
};

// ---- entering the game

TEST_F(GuideStatesTest, FirstEntryOfANewCharacterWelcomesThenPointsToTheNPC) {
    hero("pid", 7);
    hero("level", 1);
    // A second character's setting and a stale guide record are planted first, to show that the
    // entry writes defaults for pid 7 alone and that the overlays leave value_1 as it was.
    call("gdtolvik.set_sub_data", {"userData", "data_depend_pid", 8, "auto_attack_on", 0});
    call("tkguide.setGuideData", {"value_1", "stale"});
    const Record stale = named("stale");
    run({
        {"first entry shows the welcome", "ui_open", {"Game", nothing, 1001}, {shown(stale + overlay("showWelcome"))}},
        {"any touch goes to the NPC, changing only the type", "lgc_guide", {kTouch, nothing, "No"},
         {shown(stale + overlay("showToNPC"))}},
        {"normal again: touches pass", "lgc_guide", {kTouch, nothing, "Yes"}, {}},
    });
    // Every default of gdgameinit_data must have arrived in the record of pid 7, compared key by
    // key.
    const Value defaults = layer.get("gdgameinit_data");
    std::size_t copied = 0;
    defaults.table()->for_each([&](const Value& k, const Value& v) {
        EXPECT_EQ(settings(7, k.text()), v) << plain_text(k);
        ++copied;
    });
    // The loop would pass without a single check if the defaults were empty, so their number is
    // pinned too.
    EXPECT_EQ(copied, 58u);
    EXPECT_EQ(settings(7, "already_enter_game"), Value(1));
    EXPECT_EQ(settings(8, "auto_attack_on"), Value(0)) << "another character's record";
}

// Level 5 with a main quest would bring the task hint to a known character. A first entry writes
// the settings and stops there, even when it shows no welcome.
TEST_F(GuideStatesTest, FirstEntryAboveLevelOneWritesTheSettingsAndShowsNothing) {
    hero("pid", 7);
    hero("level", 5);
    main_quest(3);
    run({{"first entry at level 5", "ui_open", {"Game", nothing, 1001}, {}}});
    EXPECT_EQ(settings(7, "already_enter_game"), Value(1));
    EXPECT_EQ(settings(7, "auto_attack_on"), Value(1));
    expect_normal();
    // The next entry is a known character's: the player's choices stay.
    call("gdtolvik.set_sub_data", {"userData", "data_depend_pid", 7, "auto_attack_on", 0});
    // The entry mark is 1 by now, so the defaults are not copied again; a second copy would turn
    // the 0 back into 1.
    event("ui_open", {"Game", nothing, 1001});
    EXPECT_EQ(settings(7, "auto_attack_on"), Value(0));
}

TEST_F(GuideStatesTest, EntryOfAKnownCharacter) {
    // Quest 10 on offer is looked at first and overrides the limits of the other hint: it shows
    // even at level 30 and reborn. Otherwise the hint needs a main quest, a level up to 15 and no
    // rebirth. Scene 1035 then adds the fight overlay on top of whatever was shown, so the hint's
    // panel still sees the record without it.
    const Record task = overlay("showTask"), normal = overlay("showTaskNormal"), fight = overlay("showAutoFight");
    const struct Case {
        const char* what;
        double level;
        double reborn;
        bool quest_10_available;
        double main_quest;  // 0: none
        Value scene;
        std::vector<Raised> raised;
    } cases[] = {
        {"quest 10 available in scene 1035: task hint, then auto fight", 12, 0, true, 0, 1035,
         {shown(task), panel("guide:showTask", "LeftTipsPanel", {0}, task), shown(task + fight)}},
        {"quest 10 available, another scene", 30, 1, true, 0, 1001,
         {shown(task), panel("guide:showTask", "LeftTipsPanel", {0}, task)}},
        {"a main quest at level 15", 15, 0, false, 5, 1001, {shown(normal), task_hint(normal)}},
        {"the scene id as a text", 12, 0, false, 5, "1035", {shown(normal), task_hint(normal), shown(normal + fight)}},
        {"level 16: no task hint", 16, 0, false, 5, 1001, {}},
        {"reborn: no task hint", 12, 1, false, 5, 1001, {}},
        {"no main quest: no task hint", 12, 0, false, 0, 1001, {}},
        {"auto fight alone", 40, 0, false, 5, 1035, {shown(fight)}},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        // Without the mark every case would count as a first entry, and none of these hints would
        // appear.
        t.entered_before(7);
        t.hero("level", c.level);
        t.hero("prop_110", c.reborn);
        if (c.quest_10_available) t.quest("access_task_list", 10, 1, 1);
        if (c.main_quest > 0) t.main_quest(c.main_quest);
        t.event("ui_open", {"Game", nothing, c.scene});
        t.expect_raised(c.raised, c.what);
    }
}

TEST_F(GuideStatesTest, AutoFightLeavesNoStepToFollow) {
    entered_before(7);
    // Level 40 rules out the task hint, so the record holds the fight overlay alone: no
    // walkthrough name and no step number for the Yes to follow.
    hero("level", 40);
    const Record fight = overlay("showAutoFight");
    run({
        {"auto fight", "ui_open", {"Game", nothing, 1035}, {shown(fight)}},
        {"a Yes finds no walkthrough step: hidden and cleared", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
        {"normal again", "lgc_guide", {kTouch, nothing, "Yes"}, {}},
    });
}

// ---- rows of the normal state

TEST_F(GuideStatesTest, TouchOfTheScreenShowsTheTaskHint) {
    // Each failing case breaks just one of the three conditions. For example, level 16 comes with
    // no rebirth and a main quest, so the level alone must be what holds the hint back.
    const struct Case {
        const char* what;
        Value level;
        double reborn;
        double main_quest;
        bool shows;
    } cases[] = {
        {"level absent counts as 1", nothing, 0, 5, true},
        {"level 15", 15, 0, 5, true},
        {"level 16", 16, 0, 5, false},
        {"reborn", 3, 1, 5, false},
        {"no main quest", 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        t.hero("level", c.level);
        t.hero("prop_110", c.reborn);
        if (c.main_quest > 0) t.main_quest(c.main_quest);
        t.event("ui_change", {"GameRole::touchScreenBegin"});
        const Record hint = overlay("showTaskNormal");
        t.expect_raised(c.shows ? std::vector<Raised>{shown(hint), task_hint(hint)} : std::vector<Raised>{}, c.what);
    }
}

TEST_F(GuideStatesTest, TaskHintWaitsForAYesAndEndsAtTheNPC) {
    // NPC 999 in the last step belongs to no quest here. In the task state the dialogue itself
    // ends the hint, while in normal an unrelated dialogue raises nothing.
    main_quest(5);
    const Record hint = overlay("showTaskNormal");
    run({
        {"task hint", "ui_change", {"GameRole::touchScreenBegin"}, {shown(hint), task_hint(hint)}},
        {"a touch without Yes", "lgc_guide", {kTouch, nothing, "No"}, {}},
        {"a Yes hides and clears", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
        {"task hint again", "ui_change", {"GameRole::touchScreenBegin"}, {shown(hint), task_hint(hint)}},
        {"any NPC dialogue ends it", "ui_open", {"NPCTalkPanel", nothing, 999}, {hidden()}},
    });
}

TEST_F(GuideStatesTest, NPCDialogueOfQuest10) {
    // List, quest state and NPC have to match together: the available quest belongs to 107 and the
    // finished one to 110. The NPC id is compared with its type, so the text "107" does not match,
    // unlike the scene id in EntryOfAKnownCharacter, where "1035" works as a text.
    const struct Case {
        const char* what;
        const char* list;
        double state;
        Value npc;
        const char* overlay;  // nullptr: nothing
    } cases[] = {
        {"quest 10 available at NPC 107", "access_task_list", 1, 107, "showNPCTalk"},
        {"quest 10 finished at NPC 110", "current_task_list", 2, 110, "showNPCTalkFinished"},
        {"available quest at NPC 110", "access_task_list", 1, 110, nullptr},
        {"finished quest at NPC 107", "current_task_list", 2, 107, nullptr},
        {"quest 10 not yet available", "access_task_list", 2, 107, nullptr},
        {"the NPC id as a text", "access_task_list", 1, "107", nullptr},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        t.quest(c.list, 10, 2, c.state);
        t.event("ui_open", {"NPCTalkPanel", nothing, c.npc});
        t.expect_raised(c.overlay ? std::vector<Raised>{shown(overlay(c.overlay))} : std::vector<Raised>{}, c.what);
        // Normal lets a Yes pass without raising anything, so the hide is the proof that the
        // dialogue changed the state.
        if (c.overlay) {
            t.event("lgc_guide", {kTouch, nothing, "Yes"});
            t.expect_raised({hidden()}, std::string(c.what) + ": state task");
        }
    }
}

TEST_F(GuideStatesTest, ExitOfAutoAttack) {
    // The overlay is shown from an empty record, so the state it leads to has neither a
    // walkthrough name nor a step to continue with.
    const Record exit = overlay("showExitAutoAttack");
    run({
        {"exit overlay", "ui_open", {"GameRole::ExitAutoAttack"}, {shown(exit)}},
        {"funcGuide: a Yes without a walkthrough resets", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
    });
}

// ---- items and levels

TEST_F(GuideStatesTest, ItemsAdded) {
    const Record equip = with({{"value_1", 70002}, {"value_2", 555}});
    const Record book = named(30105);
    // Two decisions are kept apart: whether the panel opens, and whether the guide also points at
    // it. At level 10 the wooden sword still opens its panel but gets no overlay, and so does a
    // book at quest 51. Skills 101, 102 and 103 stand for rising levels of one skill, with the
    // book at 102. Rebirth lifts the book's level limit, so level 1 is enough there.
    const struct Case {
        const char* what;
        double id;
        Value target;
        double level;
        double quest;
        double job;
        double reborn;
        std::vector<double> known;
        std::vector<Raised> raised;
    } cases[] = {
        {"pet items pass", 70002, "pet", 9, 5, 1, 0, {}, {}},
        {"hunt items pass", 70002, "hunt", 9, 5, 1, 0, {}, {}},
        {"the wooden sword at level 9 is pointed at", 70002, "", 9, 5, 1, 0, {},
         {panel("guide:showNewEquip", "GameUI", {"NewEquipPanel"}, equip), shown(equip + overlay("showNewEquip"))}},
        {"the wooden sword at level 10", 70002, "", 10, 5, 1, 0, {},
         {panel("guide:showNewEquip", "GameUI", {"NewEquipPanel"}, equip)}},
        {"the wooden sword past quest 20", 70002, "", 9, 21, 1, 0, {},
         {panel("guide:showNewEquip", "GameUI", {"NewEquipPanel"}, equip)}},
        {"other equipment", 70003, "", 9, 5, 1, 0, {},
         {panel("guide:showNewEquip", "GameUI", {"NewEquipPanel"}, with({{"value_1", 70003}, {"value_2", 555}}))}},
        {"a book of a skill known at a higher level", 30105, "", 15, 30, 1, 0, {103}, {}},
        {"a book of a skill known at its level", 30105, "", 15, 30, 1, 0, {102}, {}},
        {"a book of a skill known at a lower level", 30105, "", 15, 30, 1, 0, {101},
         {panel("guide:showNewEquip", "GameUI", {"NewSkillPanel"}, book), shown(book + overlay("showNewSkill"))}},
        {"a book past quest 50", 30105, "", 15, 51, 1, 0, {111}, {panel("guide:showNewEquip", "GameUI", {"NewSkillPanel"}, book)}},
        {"a book of another job", 30105, "", 15, 30, 2, 0, {}, {}},
        {"a book above the hero's level", 30105, "", 14, 30, 1, 0, {}, {}},
        {"a reborn hero below the book's level", 30105, "", 1, 30, 1, 1, {},
         {panel("guide:showNewEquip", "GameUI", {"NewSkillPanel"}, book), shown(book + overlay("showNewSkill"))}},
        {"an item the table lacks", 99999999, "", 9, 5, 1, 0, {}, {}},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        t.hero("level", c.level);
        t.hero("job", c.job);
        t.hero("prop_110", c.reborn);
        t.main_quest(c.quest);
        TableRef known = Table::make();
        for (double id : c.known) known->set(Value(id), Value(true));
        // The list is set even when it is empty, and before the item arrives, since the book is
        // judged against it at that moment.
        t.call("gdtolvik.set_data", {"hero", "skill_list", known});
        t.item_added(c.id, c.target);
        t.expect_raised(c.raised, c.what);
        // The unknown item has to report exactly one error besides raising nothing, and every
        // other case none, so an error behind the right events still fails the test.
        EXPECT_EQ(t.layer.host.errors.size(), c.id == 99999999 ? 1u : 0u) << c.what;
    }
}

TEST_F(GuideStatesTest, ClosingTheNewEquipmentShowsTheTaskHint) {
    main_quest(5);
    hero("level", 9);
    // Closing the panel does not clear the record: value_1 and value_2 of the sword stay under the
    // keys of the task hint. Level 9 and quest 5 satisfy both the sword's limits and the hint's.
    const Record equip = with({{"value_1", 70002}, {"value_2", 555}});
    const Record hint = equip + overlay("showTaskNormal");
    item_added(70002);
    layer.host.events.clear();
    run({{"the panel closes", "ui_close", {"NewEquipPanel::close"}, {shown(hint), task_hint(hint)}}});
}

TEST_F(GuideStatesTest, LevelUps) {
    const Record gift_30006 = named(30006);
    // One level can bring several things, raised in a fixed order. At level 30 the gift panel
    // opens first, then gong_ji_mo_shi takes over, so the gift gets no overlay. At level 35
    // hang_hui opens at once and mei_ri_hu_song is put into nextGuideFunc; the dungeon note
    // follows and already sees the record that names hang_hui.
    const struct Case {
        const char* what;
        double level;
        double quest;
        double reborn;
        double gained;
        std::vector<Raised> raised;
        Value queued;
    } cases[] = {
        {"a reborn hero", 11, 30, 1, 1, {}, nothing},
        {"no level gained", 11, 30, 0, 0, {}, nothing},
        {"a level without anything", 12, 30, 0, 1, {}, nothing},
        {"level 11 opens chong_wu", 11, 30, 0, 1, {hidden(), func_pre("chong_wu")}, nothing},
        {"level 15 opens the welfare panel", 15, 30, 0, 2,
         {panel("FuncHandler", "GameUI", {"TopWelfarePanel", 1, 0, 0, 1}, {})}, nothing},
        {"level 10 past quest 40: the gift is pointed at", 10, 41, 0, 1,
         {panel("guide:showNewGift", "GameUI", {"NewGiftPanel"}, gift_30006), shown(gift_30006 + overlay("showNewGift"))},
         nothing},
        {"level 10 before quest 41: no gift", 10, 40, 0, 1, {}, nothing},
        {"level 30 past quest 40: the gift, then gong_ji_mo_shi", 30, 41, 0, 1,
         {panel("guide:showNewGift", "GameUI", {"NewGiftPanel"}, named(30008)), hidden(), func_pre("gong_ji_mo_shi")},
         nothing},
        {"level 35: hang_hui, the queued walkthrough and the dungeon note", 35, 30, 0, 1,
         {hidden(), func_pre("hang_hui"), dungeon_note(1000, named("hang_hui"))}, "mei_ri_hu_song"},
        {"level 36 queues nothing", 36, 30, 0, 1, {hidden(), func_pre("ban_lv")}, nothing},
        {"level 37: a dungeon note alone", 37, 30, 0, 1, {dungeon_note(1002, {})}, nothing},
        {"level 70 opens zhuan_sheng", 70, 30, 0, 1, {hidden(), func_pre("zhuan_sheng")}, nothing},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        t.hero("prop_110", c.reborn);
        t.main_quest(c.quest);
        // The level is set before the message, which carries just the number of levels gained.
        t.hero("level", c.level);
        t.event("msg_change", {"HandleMessageUpdPlayerLvlExpNotify", nothing, 0, c.gained});
        t.expect_raised(c.raised, c.what);
        EXPECT_EQ(t.layer.get("nextGuideFunc"), c.queued) << c.what;
    }
}

TEST_F(GuideStatesTest, DungeonNotePrefersARecordTheHeroMeets) {
    // Replaces the game's own notices by a table of known rows. The rows are added through the
    // fetched value after the table was made global, which works because script and test share one
    // table.
    layer.rt->set_global("gdCopyNotify", Value(Table::make()));
    const Value notes = layer.get("gdCopyNotify");
    const auto notice = [&](double key, double level, const Value& reborn) {
        TableRef row = Table::make();
        row->set(Value("id"), Value(key));
        row->set(Value("notify_lvl"), Value(level));
        row->set(Value("notify_reborn"), reborn);
        notes.table()->set(Value(key), Value(row));
    };
    // At level 50 row 1 asks for one rebirth, which this hero lacks, so row 2 is taken, and before
    // row 3 because it comes first. At level 52 row 4 is the single one; its requirement of 2 is
    // not met either, yet it is used as the fallback.
    notice(1, 50, 1);
    notice(2, 50, nothing);
    notice(3, 50, nothing);
    notice(4, 52, 2);
    main_quest(30);
    level_up(50);
    expect_raised({dungeon_note(2, {})}, "the first record without a reborn requirement");
    level_up(52);
    expect_raised({dungeon_note(4, {})}, "none that the hero meets: the first of the level");
}

TEST_F(GuideStatesTest, ItemsAndLevelUpsPassOverSomeStates) {
    // Level 15 serves as the probe because it raises one panel and opens no function, so the
    // answer shows purely whether the state listens to level-ups. Items share this table by the
    // test's name; the cases send level-ups.
    const struct Case {
        const char* state;
        bool handled;
    } cases[] = {
        {"normal", true},       {"welcome", false},     {"task", true},          {"equip", true},
        {"skill", true},        {"funcPre", false},     {"funcConfirm", false},  {"openMainMenu", false},
        {"funcGuide", true},    {"funcGuideNext", true}, {"funcGuideEnd", false}, {"gift", true},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        t.enter(c.state);
        // Taken before the level-up, since the panel must see the record of the state exactly as
        // it was.
        const Record now = t.guide();
        t.level_up(15);
        t.expect_raised(c.handled ? std::vector<Raised>{panel("FuncHandler", "GameUI", {"TopWelfarePanel", 1, 0, 0, 1}, now)}
                                  : std::vector<Raised>{},
                        c.state);
    }
}

TEST_F(GuideStatesTest, ClosingTheGameResetsEveryState) {
    // Normal is in the list on purpose: closing the game hides and clears there too, even with
    // nothing on show.
    for (std::string_view state : {"normal", "welcome", "task", "equip", "skill", "funcPre", "funcConfirm",
                                   "openMainMenu", "funcGuide", "funcGuideNext", "funcGuideEnd", "gift"}) {
        GuideStates t;
        t.start();
        t.enter(state);
        t.event("ui_close", {"Game"});
        t.expect_raised({hidden()}, std::string(state));
        EXPECT_TRUE(t.guide().empty()) << state;
        t.expect_normal();
    }
}

TEST_F(GuideStatesTest, GiftStaysAfterItsTouch) {
    // Unlike the task hint, the gift does not return to normal on a Yes. The second Yes shows it:
    // normal would raise nothing, whereas here it hides again. Closing the game is what leads out.
    main_quest(41);
    level_up(10);
    layer.host.events.clear();
    run({
        {"a touch without Yes", "lgc_guide", {kTouch, nothing, "No"}, {}},
        {"a Yes hides and clears", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
        {"still gift", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
        {"the game closes", "ui_close", {"Game"}, {hidden()}},
    });
}

// ---- walkthroughs

struct Road {
    const char* walkthrough;
    double level;    // the level that opens it (0: opened by its skill book)
    double dungeon;  // the dungeon note of that level (0: none)
};

// gtest finds this by the parameter's type and prints the walkthrough name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Road& r, std::ostream* os) { *os << r.walkthrough; }

// Each Road becomes a test of its own, with a fresh fixture that SetUp has already started.
struct GuideRoadTest : GuideStatesTest, ::testing::WithParamInterface<Road> {};

// These go through a confirmation and a main-menu hint before step 1; the others show step 1 as
// soon as the panel reports onShowNext.
bool strong(std::string_view w) { return w == "ji_neng" || w == "chong_wu" || w == "zhuang_bei_qiang_hua" || w == "rong_yv"; }

// From the new-function panel to the end of the walkthrough, by touches with Yes.
TEST_P(GuideRoadTest, EachWalkthroughRunsToItsEnd) {
    const Road road = GetParam();
    const std::string w = road.walkthrough;
    // A road without an opening level uses 15, the level that book 30105 asks for.
    const double level = road.level > 0 ? road.level : 15;
    // Quest 30 stays under both quest limits on these roads: past 40 the gift panel would also
    // open at level 30, and past 50 the skill book would not be pointed at.
    main_quest(30);
    hero("job", 1);
    hero("level", level);
    std::vector<Step> steps;
    // The expected record grows along the road: each stage adds its keys, so what earlier stages
    // wrote stays expected until a hide clears it.
    Record rec = named(Value(w));
    if (road.level > 0) {
        std::vector<Raised> opened{hidden(), func_pre(w)};
        if (road.dungeon > 0) opened.push_back(dungeon_note(road.dungeon, rec));
        steps.push_back({"the level opens it", "msg_change", {"HandleMessageUpdPlayerLvlExpNotify", nothing, 0, 1}, opened});
    } else {
        call("gdtolvik.set_data", {"hero", "skill_list", skills({101})});
        // The book's record is kept apart from rec, because closing the skill panel clears it and
        // starts over with just the walkthrough name.
        const Record book = named(30105) + overlay("showNewSkill");
        steps.push_back({"the skill book", "msg_change", {kItemAdded, "", 0, 30105, 0, 1},
                         {panel("guide:showNewEquip", "GameUI", {"NewSkillPanel"}, named(30105)), shown(book)}});
        steps.push_back({"the skill panel closes", "ui_close", {"NewSkillPanel::close"}, {hidden(), func_pre(w)}});
    }
    if (strong(w)) {
        rec = rec + overlay("showNewFuncConfirm");
        steps.push_back({"confirm", "ui_open", {"NewFunctionPanel::onShowNext"}, {shown(rec)}});
        rec = rec + overlay("showOpenMainMenu");
        steps.push_back({"main menu", "ui_close", {"NewFunctionPanel::close"}, {shown(rec)}});
        // hidden(rec) differs from hidden(): the overlay goes but the record stays, since entering
        // the main panel still needs the walkthrough name to show step 1.
        steps.push_back({"a Yes hides the main-menu hint, keeping it", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden(rec)}});
        rec = rec + step_record(w, 1);
        steps.push_back({"step 1 on the main panel", "ui_finish", {"MainPanel|onEnter"}, {shown(rec)}});
    } else {
        rec = rec + step_record(w, 1);
        steps.push_back({"step 1 at once", "ui_open", {"NewFunctionPanel::onShowNext"}, {shown(rec)}});
    }
    const std::vector<Overlay> all = steps_of(w);
    // Step 1 is already on show, so a walkthrough of n steps takes n - 1 touches here, and the
    // following Yes belongs to its ending.
    for (int k = 2; k <= static_cast<int>(all.size()); ++k) {
        rec = rec + step_record(w, k);
        steps.push_back({"step " + std::to_string(k), "lgc_guide", {kTouch, nothing, "Yes"}, {shown(rec)}});
    }
    // The state of the last step decides how the road ends: back to normal at once, waiting until
    // the main panel is left, or waiting for a queued walkthrough.
    const std::string_view last = all.back().state;
    if (last == "funcGuide") {
        steps.push_back({"the last Yes hides and clears", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}});
        steps.push_back({"normal again", "lgc_guide", {kTouch, nothing, "Yes"}, {}});
    } else if (last == "funcGuideEnd") {
        steps.push_back({"the last Yes hides and clears", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}});
        steps.push_back({"still at the end", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}});
        // Built from the overlay alone, because the last Yes has cleared the record. The hint
        // comes back for heroes up to level 15 with a main quest, such as on the ji_neng road;
        // above that, leaving the panel just hides.
        const Record hint = overlay("showTaskNormal");
        steps.push_back({"leaving the main panel", "ui_finish", {"MainPanel|onExit"},
                         level <= 15 ? std::vector<Raised>{shown(hint), task_hint(hint)} : std::vector<Raised>{hidden()}});
    } else {
        steps.push_back({"a Yes hides, keeping the step", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden(rec)}});
        // Starts from a new record, not from rec: the hide that comes first clears everything
        // hang_hui has written.
        Record queued = named("mei_ri_hu_song") + step_record("mei_ri_hu_song", 1);
        steps.push_back({"leaving the guild panel starts the queued walkthrough", "ui_finish", {"GuildPanel::onExit"},
                         {hidden(), shown(queued)}});
        // mei_ri_hu_song has three steps. Step 1 came with leaving the guild panel, two touches
        // bring the rest, and one more ends it.
        for (int k = 2; k <= 3; ++k) {
            queued = queued + step_record("mei_ri_hu_song", k);
            steps.push_back({"queued step " + std::to_string(k), "lgc_guide", {kTouch, nothing, "Yes"}, {shown(queued)}});
        }
        steps.push_back({"the queued walkthrough ends", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}});
    }
    run(steps);
    // Holds on roads that queue nothing, and on the level 35 road because starting the queued
    // walkthrough uses the name up.
    EXPECT_TRUE(layer.get("nextGuideFunc").is_nil());
}

// The level and note columns must agree with the game tables that the level-up reads. The last
// argument names each test after its walkthrough, which gtest accepts because the names are unique
// and made of letters and underscores.
INSTANTIATE_TEST_SUITE_P(Walkthroughs, GuideRoadTest,
                         ::testing::Values(Road{"ji_neng", 0, 0}, Road{"chong_wu", 11, 0},
                                           Road{"zhuang_bei_qiang_hua", 21, 0}, Road{"rong_yv", 27, 0},
                                           Road{"gong_ji_mo_shi", 30, 0}, Road{"zhuang_bei_jian_ding", 31, 0},
                                           Road{"shi_tu", 34, 0}, Road{"hang_hui", 35, 1000}, Road{"ban_lv", 36, 0},
                                           Road{"zhuang_bei_sheng_ji", 40, 1001}, Road{"hun_shi", 42, 1004},
                                           Road{"huan_wu_qi_ling", 44, 0}, Road{"he_cheng", 45, 1005},
                                           Road{"shu_xing_zhuan_yi", 47, 0}),
                         [](const auto& info) { return std::string(info.param.walkthrough); });

TEST_F(GuideStatesTest, FunctionWithoutAWalkthroughResetsWhenItWouldStart) {
    main_quest(30);
    // Level 70 announces zhuan_sheng like any other function, but there are no steps behind it.
    // The guide must fall back to normal instead of waiting for a step that cannot come.
    hero("level", 70);
    run({
        {"zhuan_sheng opens", "msg_change", {"HandleMessageUpdPlayerLvlExpNotify", nothing, 0, 1},
         {hidden(), func_pre("zhuan_sheng")}},
        {"no walkthrough to start", "ui_open", {"NewFunctionPanel::onShowNext"}, {hidden()}},
    });
    expect_normal();
}

TEST_F(GuideStatesTest, TimeOuts) {
    // The queue is filled directly, and no case sets level 35: unlike leaving a panel, the
    // time-out starts the queued walkthrough without that level.
    const struct Case {
        const char* what;
        const char* state;
        bool queued;
        std::function<std::vector<Raised>(const Record&)> raised;  // from the record before
    } cases[] = {
        {"funcGuide: hidden and cleared", "funcGuide", false, [](const Record&) { return std::vector<Raised>{hidden()}; }},
        {"funcGuide with a queued walkthrough: it starts", "funcGuide", true,
         [](const Record&) {
             // The first hide is the time-out's own, as in the case above; the second belongs to
             // the start of the queued walkthrough, which hides before it shows step 1.
             return std::vector<Raised>{hidden(), hidden(), shown(named("mei_ri_hu_song") + step_record("mei_ri_hu_song", 1))};
         }},
        {"funcGuideNext: hidden, kept", "funcGuideNext", false, [](const Record& r) { return std::vector<Raised>{hidden(r)}; }},
        {"funcGuideNext with a queued walkthrough: hidden, kept", "funcGuideNext", true,
         [](const Record& r) { return std::vector<Raised>{hidden(r)}; }},
        {"funcGuideEnd: nothing", "funcGuideEnd", false, [](const Record&) { return std::vector<Raised>{}; }},
    };
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        if (c.queued) t.layer.rt->set_global("nextGuideFunc", Value("mei_ri_hu_song"));
        t.enter(c.state);
        // Saved before the time-out, because funcGuideNext must hide with this same record, while
        // funcGuide must hide with an empty one.
        const Record before = t.guide();
        t.time_out();
        t.expect_raised(c.raised(before), c.what);
        // The name is used up just where the walkthrough starts. With funcGuideNext and a filled
        // queue the right side is false, so the name must still be there.
        EXPECT_EQ(t.layer.get("nextGuideFunc").is_nil(), !c.queued || std::string_view(c.state) == "funcGuide") << c.what;
    }
}

TEST_F(GuideStatesTest, QueuedWalkthroughFollowsTheMainOrGuildPanelAtLevel35) {
    // Starting takes all of this together: a name in the queue, level 35 and leaving one of the
    // two panels. Each failing case breaks one condition, such as level 36 or entering the main
    // panel instead of leaving it.
    const struct Case {
        const char* what;
        const char* state;
        const char* source;
        double level;
        bool queued;
        bool starts;
    } cases[] = {
        {"funcGuide, main panel left", "funcGuide", "MainPanel|onExit", 35, true, true},
        {"funcGuide, guild panel left", "funcGuide", "GuildPanel::onExit", 35, true, true},
        {"funcGuideNext, main panel left", "funcGuideNext", "MainPanel|onExit", 35, true, true},
        {"level 36", "funcGuide", "MainPanel|onExit", 36, true, false},
        {"nothing queued", "funcGuide", "MainPanel|onExit", 35, false, false},
        {"the main panel entered", "funcGuide", "MainPanel|onEnter", 35, true, false},
    };
    const Record queued = named("mei_ri_hu_song") + step_record("mei_ri_hu_song", 1);
    for (const Case& c : cases) {
        GuideStates t;
        t.start();
        if (c.queued) t.layer.rt->set_global("nextGuideFunc", Value("mei_ri_hu_song"));
        t.enter(c.state);
        // Sets the level without sending a level-up message, which could open functions and fill
        // the queue by itself.
        t.hero("level", c.level);
        t.event("ui_finish", {c.source});
        t.expect_raised(c.starts ? std::vector<Raised>{hidden(), shown(queued)} : std::vector<Raised>{}, c.what);
        // When nothing starts, a queued name must not get lost; it stays for a later occasion.
        EXPECT_EQ(t.layer.get("nextGuideFunc").is_nil(), c.starts || !c.queued) << c.what;
    }
}

// ---- reloads

TEST_F(GuideStatesTest, ReloadInTheMiddleOfAWalkthrough) {
    main_quest(30);
    // Level 35 opens hang_hui and queues mei_ri_hu_song, onShowNext shows step 1 and the touch
    // moves to step 2, so both the record and the queue are filled when the reload comes.
    level_up(35);
    event("ui_open", {"NewFunctionPanel::onShowNext"});
    touch();
    const Record middle = guide();
    // Stops the test here if the walkthrough is not in its middle, as the checks below would then
    // prove nothing.
    ASSERT_EQ(middle.at("value_2"), Value(2));
    const Value table = layer.get("tkguide");
    // A key the scripts do not know, to show that the reload fills the existing table instead of
    // putting a new one in its place.
    table.table()->set(Value("hostPlaced"), Value(1));
    layer.host.clear();
    call("reload_client_data");
    EXPECT_TRUE(layer.host.events.empty());
    EXPECT_TRUE(layer.host.errors.empty());
    EXPECT_EQ(guide(), middle) << "the record stays as it was";
    EXPECT_EQ(layer.get("nextGuideFunc"), Value("mei_ri_hu_song"));
    // Compares identity, not content: a reference taken before the reload must still lead to the
    // live table.
    EXPECT_TRUE(layer.get("tkguide").same_bits(table));
    EXPECT_EQ(layer.get("tkguide.hostPlaced"), Value(1));
    // The state is back to normal although the record and the queue survive. So neither the Yes at
    // step 2 nor leaving the guild panel continues anything, even with the level still at 35.
    run({
        {"normal: touches pass", "lgc_guide", {kTouch, nothing, "Yes"}, {}},
        {"normal: leaving the guild panel passes", "ui_finish", {"GuildPanel::onExit"}, {}},
        {"an event of the normal state acts", "ui_close", {"Game"}, {hidden()}},
    });
}

TEST_F(GuideStatesTest, ReloadDuringFuncPreLeavesNoStepNumber) {
    main_quest(30);
    // Level 31 leaves the record with a walkthrough name but no value_2, as step 1 has not been
    // shown yet. The name outlives the reload while the state does not.
    level_up(31);
    call("reload_script_data", {"script/guide_fun"});
    const Record pre = named("zhuang_bei_jian_ding");
    const Record exit = pre + overlay("showExitAutoAttack");
    // The exit overlay leads to a state that follows walkthroughs, and there the leftover name
    // meets a missing step number. The Yes must reset instead of searching for a step.
    run({
        {"normal: the exit overlay", "ui_open", {"GameRole::ExitAutoAttack"}, {shown(exit)}},
        {"a Yes with a walkthrough name but no step: reset", "lgc_guide", {kTouch, nothing, "Yes"}, {hidden()}},
    });
    expect_normal();
}

TEST_F(GuideStatesTest, MainLineQuest) {
    // The ids are Values so that a list can mix numbers with texts such as "x". Each row gets just
    // its line, the one field these checks need.
    const auto quests = [&](std::string_view list, std::initializer_list<std::pair<Value, double>> rows) {
        for (const auto& [id, line] : rows) call("gdtolvik.set_sub_data", {"task", list, id, "line", line});
    };
    EXPECT_EQ(call("tkguide.getMainLineQuest"), Values{0}) << "no task lists";
    quests("access_task_list", {{12, 1}, {4, 2}});
    EXPECT_EQ(call("tkguide.getMainLineQuest"), Values{12}) << "the quests that can be taken";
    quests("current_task_list", {{"x", 1}, {8, 1}, {5, 2}, {3, 1}});
    EXPECT_EQ(call("tkguide.getMainLineQuest"), Values{3}) << "numbers ascending before texts";
    // With a plain 5 in place of the current list the search must not fail but go on to the other
    // list, where 12 is found again.
    call("gdtolvik.set_data", {"task", "current_task_list", 5});
    EXPECT_EQ(call("tkguide.getMainLineQuest"), Values{12}) << "a list that is not a table";
}

}  // namespace
}  // namespace guide_test
