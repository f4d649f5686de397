// The tutorial guide tkguide ("script/guide_fun").
//
// The guide follows the host's events (the event listener hands it every event name through
// tkguide.on_tk_event) and, at fixed moments of a new character's first levels, points at a spot of
// the screen or opens a panel that presents a new item, skill book, function, level gift or dungeon.
//
// The data file keeps tkguide through init_table_safely and rebuilds its data on every run: the level
// gifts newGiftBag, the walkthroughs of strongGuide, the fixed overlays guideOverlays and the
// walkthroughs showNewFuncGuide. This part takes the store reference, makes a new state table
// onTKEvent and places the guide's functions in tkguide; the state is normal after every run.
#include <memory>
#include <string>

#include "modules/modules.hpp"
#include "modules/script/guide_fun/guide.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

using guide::Guide;

// on_tk_event(name): the handler of that event in the current state, called with the event record.
Values on_tk_event(Runtime& rt, Guide& g, const Values& a) {
    const Value& name = arg(a, 0);
    const Value handler = field(guide::data(rt, "onTKEvent"), {Value(guide::state_name(g.current)), name});
    if (!handler.is_function()) return {};
    rt.call_value(handler, guide::read_event(rt, name), "tkguide.on_tk_event handler");
    return {};
}

Values get_main_line_quest(Runtime& rt, Guide&, const Values&) { return {guide::main_line_quest(rt)}; }

Values set_guide_data(Runtime& rt, Guide& g, const Values& a) {
    g.set_guide(rt, arg(a, 0), arg(a, 1));
    return {};
}

Values get_guide_data(Runtime& rt, Guide& g, const Values& a) { return {g.get_guide(rt, arg(a, 0))}; }

Values clear_guide_data(Runtime& rt, Guide& g, const Values&) {
    g.clear_guide(rt);
    return {};
}

Values set_guide_type(Runtime& rt, Guide& g, const Values& a) {
    g.set_type(rt, arg(a, 0));
    return {};
}

Values set_function_area(Runtime& rt, Guide& g, const Values& a) {
    g.set_area(rt, arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3));
    return {};
}

Values set_arrow_data(Runtime& rt, Guide& g, const Values& a) {
    g.set_arrow(rt, arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5));
    return {};
}

Values set_guide_ex_data(Runtime& rt, Guide& g, const Values& a) {
    g.set_ex(rt, arg(a, 0), arg(a, 1), arg(a, 2));
    return {};
}

Values show(Runtime& rt, Guide& g, const Values& a) {
    g.show(rt, arg(a, 0));
    return {};
}

// hide(clear): clears unless clear is false; no argument clears.
Values hide(Runtime& rt, Guide& g, const Values& a) {
    const Value& clear = arg(a, 0);
    g.hide(rt, !(clear.is_bool() && !clear.boolean()));
    return {};
}

Values show_new_func_guide_start(Runtime& rt, Guide& g, const Values& a) {
    g.start_walkthrough(rt, arg(a, 0));
    return {};
}

Values show_continues_new_func_guide(Runtime& rt, Guide& g, const Values& a) {
    g.continue_walkthrough(rt, arg(a, 0));
    return {};
}

// The functions of tkguide: each holds the guide of the load that placed it.
struct GuideFunction {
    std::string_view name;
    Values (*fn)(Runtime&, Guide&, const Values&);
};

constexpr GuideFunction kFunctions[] = {
    {"on_tk_event", on_tk_event},
    {"getMainLineQuest", get_main_line_quest},
    {"setGuideData", set_guide_data},
    {"getGuideData", get_guide_data},
    {"clearGuideData", clear_guide_data},
    {"setGuideType", set_guide_type},
    {"setFunctionArea", set_function_area},
    {"setArrowData", set_arrow_data},
    {"setGuideExData", set_guide_ex_data},
    {"show", show},
    {"hide", hide},
    {"showNewFuncGuideStart", show_new_func_guide_start},
    {"showContinuesNewFuncGuide", show_continues_new_func_guide},
};

}  // namespace

void guide_fun(Runtime& rt) {
    const Value store = rt.global("gdtolvik");
    if (!store.is_table())
        throw Error("script/guide_fun: the store gdtolvik is not loaded (script/game_module_fun runs first)");
    auto g = std::make_shared<Guide>();
    g->store = store;
    Table& tkguide = rt.global_table("tkguide");
    TableRef states = Table::make();
    guide::fill_states(*states, g);
    tkguide.set(Value("onTKEvent"), Value(states));
    for (const GuideFunction& f : kFunctions)
        define_member(tkguide, "tkguide", f.name,
                      [g, fn = f.fn](Runtime& r, const Values& a) -> Values { return fn(r, *g, a); });
}

}  // namespace gamelayer::native
