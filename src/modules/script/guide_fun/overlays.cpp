// The guide record and what writes it: the record operations over store module "guide", show and
// hide towards the host's guide panel, the fixed overlays and the walkthrough steps.
//
// The guide never draws. An overlay writes its area, its arrow with the note text and its type into
// the record, then "show" tells the panel to draw what the record holds. The record is not cleared
// between overlays: keys a new overlay does not write stay from earlier ones until a hide with
// clearing.
#include <string>

#include "modules/script/guide_fun/guide.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::guide {

namespace {

constexpr std::string_view kRecord = "guide";

Values store_call(Runtime& rt, const Value& store, std::string_view op, const Values& args) {
    return rt.call_value(field(store, Value(op)), args, "GDTK." + std::string(op));
}

// The element `i` (from 1) of a list in the data, or nothing.
Value item(const Value& list, double i) { return field(list, Value(i)); }

}  // namespace

std::optional<State> state_named(const Value& name) {
    if (!name.is_text()) return std::nullopt;
    for (std::size_t i = 0; i < kStateNames.size(); ++i)
        if (kStateNames[i] == name.text()) return static_cast<State>(i);
    return std::nullopt;
}

Value data(Runtime& rt, std::string_view member) { return field(rt.global("tkguide"), Value(member)); }

Value Guide::get_data(Runtime& rt, const Value& module, const Value& key) const {
    return arg(store_call(rt, store, "get_data", {module, key}), 0);
}

void Guide::set_data(Runtime& rt, const Value& module, const Value& key, const Value& value) const {
    store_call(rt, store, "set_data", {module, key, value});
}

Value Guide::get_sub_data(Runtime& rt, const Value& module, const Value& sub, const Value& id,
                          const Value& key) const {
    return arg(store_call(rt, store, "get_sub_data", {module, sub, id, key}), 0);
}

void Guide::set_sub_data(Runtime& rt, const Value& module, const Value& sub, const Value& id, const Value& key,
                         const Value& value) const {
    store_call(rt, store, "set_sub_data", {module, sub, id, key, value});
}

void Guide::clear_module(Runtime& rt, const Value& module) const { store_call(rt, store, "clear_module", {module}); }

void Guide::set_guide(Runtime& rt, const Value& key, const Value& value) const {
    set_data(rt, Value(kRecord), key, value);
}

Value Guide::get_guide(Runtime& rt, const Value& key) const { return get_data(rt, Value(kRecord), key); }

void Guide::clear_guide(Runtime& rt) const { clear_module(rt, Value(kRecord)); }

void Guide::set_type(Runtime& rt, const Value& type) const { set_guide(rt, "guide_type", type); }

void Guide::set_area(Runtime& rt, const Value& x, const Value& y, const Value& w, const Value& h) const {
    set_guide(rt, "function_area_x", x);
    set_guide(rt, "function_area_y", y);
    set_guide(rt, "function_area_w", w);
    set_guide(rt, "function_area_h", h);
}

void Guide::set_arrow(Runtime& rt, const Value& direction, const Value& w, const Value& h, const Value& x,
                      const Value& y, const Value& note) const {
    set_guide(rt, "arrow_direction", direction);
    set_guide(rt, "arrow_board_w", w);
    set_guide(rt, "arrow_board_h", h);
    set_guide(rt, "arrow_board_x", x);
    set_guide(rt, "arrow_board_y", y);
    set_guide(rt, "arrow_note", note);
}

void Guide::set_ex(Runtime& rt, const Value& v1, const Value& v2, const Value& v3) const {
    set_guide(rt, "value_1", v1);
    set_guide(rt, "value_2", v2);
    set_guide(rt, "value_3", v3);
}

void Guide::show(Runtime& rt, const Value& type) const {
    set_type(rt, type);
    rt.call("g_dispatcherEvent", {Value("lgc_guide"), Value("tkguide"), Value("GuidePanel"), Value("show")});
}

void Guide::hide(Runtime& rt, bool clear) const {
    if (clear) clear_guide(rt);
    rt.call("g_dispatcherEvent", {Value("lgc_guide"), Value("tkguide"), Value("GuidePanel"), Value("hide")});
}

void Guide::hide_and_reset(Runtime& rt) {
    hide(rt, true);
    current = State::normal;
}

namespace {

// Presents one overlay of the data: a fixed overlay or a walkthrough step. Fields (each optional):
// value_1 .. value_3 written first; area {x, y, w, h}; arrow {direction, board w, board h, board x,
// board y} with the text of `note`; type, then show; event, the arguments of g_dispatcherEvent
// raised after the show; state, the state made current (normal when it names none).
void present(Runtime& rt, Guide& g, const Value& overlay, const Value& note) {
    g.set_ex(rt, field(overlay, Value("value_1")), field(overlay, Value("value_2")), field(overlay, Value("value_3")));
    const Value area = field(overlay, Value("area"));
    if (area.is_table()) g.set_area(rt, item(area, 1), item(area, 2), item(area, 3), item(area, 4));
    const Value arrow = field(overlay, Value("arrow"));
    if (arrow.is_table()) {
        const Value text_of_note = note.is_text() ? text(rt, note.text()) : Value();
        g.set_arrow(rt, item(arrow, 1), item(arrow, 2), item(arrow, 3), item(arrow, 4), item(arrow, 5), text_of_note);
    }
    g.show(rt, field(overlay, Value("type")));
    const Value event = field(overlay, Value("event"));
    if (event.is_table()) {
        Values args;
        for (double i = 1; i <= 8; ++i) args.push_back(item(event, i));
        rt.call("g_dispatcherEvent", args);
    }
    g.current = state_named(field(overlay, Value("state"))).value_or(State::normal);
}

}  // namespace

void Guide::fixed_overlay(Runtime& rt, std::string_view name, std::string_view note_field) {
    const Value overlay = field(data(rt, "guideOverlays"), Value(name));
    present(rt, *this, overlay, field(overlay, Value(note_field)));
}

void Guide::start_walkthrough(Runtime& rt, const Value& name) {
    const Value step = field(data(rt, "showNewFuncGuide"), {name, Value(1)});
    if (!step.is_table()) {
        hide_and_reset(rt);
        return;
    }
    set_guide(rt, "value_2", Value(1));
    present(rt, *this, step, field(step, Value("note")));
}

void Guide::continue_walkthrough(Runtime& rt, const Value& name) {
    hide_and_reset(rt);
    set_guide(rt, "value_1", name);
    start_walkthrough(rt, name);
}

// A record without a step number (a reload during funcPre leaves one) ends the walkthrough like a
// missing step.
void Guide::next_step(Runtime& rt) {
    const Value name = get_guide(rt, "value_1");
    const std::optional<double> shown = to_number(get_guide(rt, "value_2"));
    const Value step = shown ? field(data(rt, "showNewFuncGuide"), {name, Value(*shown + 1)}) : Value();
    if (!step.is_table()) {
        hide_and_reset(rt);
        return;
    }
    set_guide(rt, "value_2", Value(*shown + 1));
    present(rt, *this, step, field(step, Value("note")));
}

}  // namespace gamelayer::native::guide
