// The typed getters of the screen layout tables ("script/layout_fun").
//
// Each screen has a global table "layout_" + screen name, mapping a kind name to a kind table, which
// maps an element key to a single value (int, float, str) or to a record of named fields. Every getter
// takes (screen, key) and returns the kind's fields in a fixed order, each field falling back to its
// own default when the walk to it finds nothing or a stored false. All sixteen getters come from the table
// below; each field is read by its own walk from the screen's global name, so a reloaded screen table
// is seen by the very next call.
#include <string>
#include <string_view>
#include <vector>

#include "modules/modules.hpp"

namespace gamelayer::native {

namespace {

// What stands in for a field that the table does not give.
enum class Fallback { Text, Zero, Colour, Anchor, Align };

Value fallback_value(Fallback f) {
    switch (f) {
        case Fallback::Text: return Value(std::string_view());
        case Fallback::Zero: return Value(0);
        case Fallback::Colour: return Value(255);
        case Fallback::Anchor: return Value(0.5);
        case Fallback::Align: return Value(1);
    }
    return Value();
}

// A field and its fallback. An empty name marks the single value of the kinds int, float and str.
struct Field {
    std::string_view name;
    Fallback fallback;
};

struct Getter {
    std::string_view function;
    std::string_view kind;
    std::vector<Field> fields;
};

constexpr Field text(std::string_view name) { return {name, Fallback::Text}; }
constexpr Field zero(std::string_view name) { return {name, Fallback::Zero}; }
constexpr Field colour(std::string_view name) { return {name, Fallback::Colour}; }
constexpr Field anchor(std::string_view name) { return {name, Fallback::Anchor}; }
constexpr Field align(std::string_view name) { return {name, Fallback::Align}; }

// The sixteen getters: kind and fields in the order they are returned.
std::vector<Getter> getter_table() {
    return {
        {"get_layout_int", "int", {zero("")}},
        {"get_layout_float", "float", {zero("")}},
        {"get_layout_string", "str", {text("")}},
        {"get_layout_point", "point", {zero("x"), zero("y")}},
        {"get_layout_size", "size", {zero("w"), zero("h")}},
        {"get_layout_color", "color", {colour("r"), colour("g"), colour("b")}},
        {"get_layout_rect", "rect", {zero("x"), zero("y"), zero("w"), zero("h")}},
        {"get_layout_sprite", "sprite",
         {text("path"), zero("fx"), zero("fy"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_menu_item_img", "menuItemImg",
         {text("norm"), text("sel"), text("dis"), zero("fx"), zero("fy"), anchor("ax"), anchor("ay"), zero("x"),
          zero("y")}},
        {"get_layout_menu_item_font", "menuItemFont",
         {text("text"), text("font"), zero("size"), colour("r"), colour("g"), colour("b"), anchor("ax"), anchor("ay"),
          zero("x"), zero("y")}},
        {"get_layout_label", "label",
         {text("text"), text("font"), zero("size"), align("align"), zero("w"), zero("h"), colour("r"), colour("g"),
          colour("b"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_scale_sprite", "scaleSprite",
         {text("path"), zero("w"), zero("h"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_edit_box", "editBox",
         {text("path"), zero("lenmax"), text("text"), text("font"), zero("size"), colour("r"), colour("g"), colour("b"),
          zero("w"), zero("h"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_menu_item_label_image", "menuItemLabelImg",
         {text("norm"), text("sel"), text("dis"), text("text"), text("font"), zero("size"), colour("r"), colour("g"),
          colour("b"), zero("w"), zero("h"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_check_box", "checkBox",
         {text("norm"), text("sel"), text("dis"), text("flag"), text("text"), text("font"), zero("size"), colour("r"),
          colour("g"), colour("b"), anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
        {"get_layout_combo_box", "comboBox",
         {text("norm"), text("sel"), text("flag"), text("font"), zero("size"), colour("r"), colour("g"), colour("b"),
          anchor("ax"), anchor("ay"), zero("x"), zero("y")}},
    };
}

// One step of a walk: the value under `key` when `at` is a table, nothing otherwise. A walk through a
// stored false finds nothing further.
Value step(const Value& at, const Value& key) {
    const Table* t = at.table();
    if (!t || key.is_nil()) return Value();
    return t->get(key);
}

// The screen's global name, or an empty text when the screen argument cannot name one.
std::string screen_global(const Value& screen) {
    if (screen.is_text()) return "layout_" + screen.str();
    if (screen.is_number()) return "layout_" + number_text(screen.number());
    return {};
}

// Walks from the root "layout_" + screen through kind, key and (for records) field.
Value walk(Runtime& rt, const Value& screen, std::string_view kind, const Value& key, std::string_view field) {
    const std::string root = screen_global(screen);
    if (root.empty()) return Value();
    Value v = step(rt.global(root), Value(kind));
    v = step(v, key);
    if (!field.empty()) v = step(v, Value(field));
    return v;
}

}  // namespace

void layout_fun(Runtime& rt) {
    for (Getter& g : getter_table()) {
        const std::string_view name = g.function;
        define_function(rt, name, [g = std::move(g)](Runtime& r, const Values& args) -> Values {
            const Value& screen = arg(args, 0);
            const Value& key = arg(args, 1);
            Values out;
            out.reserve(g.fields.size());
            for (const Field& f : g.fields) {
                Value v = walk(r, screen, g.kind, key, f.name);
                // A missing or false field takes its default, field by field.
                out.push_back(v.truthy() ? std::move(v) : fallback_value(f.fallback));
            }
            return out;
        });
    }
}

}  // namespace gamelayer::native
