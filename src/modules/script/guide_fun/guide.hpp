// The tutorial guide tkguide ("script/guide_fun"): what its parts share.
//
// The guide is a state machine. Each load of the module makes a new Guide: the store reference it
// took at that moment (GDTK) and the current state, which starts as normal. Every function the load
// places in tkguide holds that Guide, so a reload starts the guide over without touching the overlay
// record in the store or the queued walkthrough nextGuideFunc.
//
// overlays.cpp: the guide record in store module "guide", show and hide, the fixed overlays and the
// walkthroughs (their data is tkguide.guideOverlays and tkguide.showNewFuncGuide of the data file).
// states.cpp: the actions, the transition table and the handlers of tkguide.onTKEvent.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer::native::guide {

// GuideState.
enum class State {
    normal,
    welcome,
    task,
    equip,
    skill,
    funcPre,
    funcConfirm,
    openMainMenu,
    funcGuide,
    funcGuideNext,
    funcGuideEnd,
    gift,
};

inline constexpr std::array<std::string_view, 12> kStateNames = {
    "normal",       "welcome",   "task",          "equip",        "skill",        "funcPre",
    "funcConfirm",  "openMainMenu", "funcGuide",  "funcGuideNext", "funcGuideEnd", "gift",
};

inline std::string_view state_name(State s) { return kStateNames[static_cast<std::size_t>(s)]; }
// The state of a name, or nothing for a value that names none.
std::optional<State> state_named(const Value& name);

// GuideType: the values of "guide_type".
// The overlays and steps of the data file give their types and arrows as these numbers.
enum class GuideType : int { null = 0, welcome = 1, to_npc = 2, arrow_black = 10, arrow_normal = 20, arrow_normal_time = 30 };
// GuideArrow: the values of "arrow_direction".
enum class GuideArrow : int { dir_up = 0, dir_left = 1, dir_down = 2, dir_right = 3 };
// QuestState: the "state" of a quest in the task lists.
enum QuestState : int { state_Submited = 0, state_Available = 1, state_Finished = 2, state_NotFinished = 3 };

// The guide of one load.
struct Guide {
    Value store;  // GDTK: gdtolvik as it was when the module loaded
    State current = State::normal;

    // The store's operations, called on GDTK.
    Value get_data(Runtime& rt, const Value& module, const Value& key) const;
    void set_data(Runtime& rt, const Value& module, const Value& key, const Value& value) const;
    Value get_sub_data(Runtime& rt, const Value& module, const Value& sub, const Value& id, const Value& key) const;
    void set_sub_data(Runtime& rt, const Value& module, const Value& sub, const Value& id, const Value& key,
                      const Value& value) const;
    void clear_module(Runtime& rt, const Value& module) const;

    // The guide record TKGuideData: the plain keys of store module "guide".
    void set_guide(Runtime& rt, const Value& key, const Value& value) const;
    Value get_guide(Runtime& rt, const Value& key) const;
    void clear_guide(Runtime& rt) const;
    void set_type(Runtime& rt, const Value& type) const;
    void set_area(Runtime& rt, const Value& x, const Value& y, const Value& w, const Value& h) const;
    void set_arrow(Runtime& rt, const Value& direction, const Value& w, const Value& h, const Value& x,
                   const Value& y, const Value& note) const;
    // Writes "value_1" to "value_3"; a value that is nothing is not written.
    void set_ex(Runtime& rt, const Value& v1, const Value& v2 = {}, const Value& v3 = {}) const;

    // "guide_type", then the "show" event to the guide panel.
    void show(Runtime& rt, const Value& type) const;
    // Clears the record when `clear`, then the "hide" event to the guide panel.
    void hide(Runtime& rt, bool clear) const;
    // hide with clearing; the state becomes normal.
    void hide_and_reset(Runtime& rt);

    // The fixed overlay of that name (a key of tkguide.guideOverlays), with the note key held in its
    // field `note_field`.
    void fixed_overlay(Runtime& rt, std::string_view name, std::string_view note_field = "note");
    // Starts the walkthrough of that name at step 1, or hide_and_reset when it has no step 1.
    void start_walkthrough(Runtime& rt, const Value& name);
    // hide_and_reset, "value_1" = the name, then start_walkthrough.
    void continue_walkthrough(Runtime& rt, const Value& name);
    // The step of the walkthrough named by "value_1" after the one in "value_2", or hide_and_reset.
    void next_step(Runtime& rt);
};

// A member of tkguide of the data file (nothing when tkguide or the member is missing).
Value data(Runtime& rt, std::string_view member);

// The first quest id of the main line: "current_task_list", then "access_task_list"; 0 for none.
Value main_line_quest(Runtime& rt);

// An event as a handler receives it: source and target ("" when absent), value_1 to value_5 (0).
struct Event {
    Value source;
    Value target;
    std::array<Value, 5> values;
};

// The handler's arguments from the event record of `name`: source, target, value_1 to value_5, each
// with its default when absent.
Values read_event(Runtime& rt, const Value& name);

// Fills tkguide.onTKEvent with the handlers of every state over `guide`.
void fill_states(Table& states, const std::shared_ptr<Guide>& guide);

}  // namespace gamelayer::native::guide
