// Shared checks of the screen layout tables: the getter of each element kind with its field order,
// cases of field values read through the getters, the number of elements per kind, and the text keys
// a screen module looks up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_host.hpp"

namespace gamelayer::testing::screens {

// The getter of a kind and the fields it returns, in order ("" is the value of a single-value kind).
struct KindGetter {
    std::string kind;
    std::string getter;
    std::vector<std::string> fields;
};

inline const std::vector<KindGetter>& kind_getters() {
    static const std::vector<KindGetter> rows = {
        {"int", "get_layout_int", {""}},
        {"float", "get_layout_float", {""}},
        {"str", "get_layout_string", {""}},
        {"point", "get_layout_point", {"x", "y"}},
        {"size", "get_layout_size", {"w", "h"}},
        {"color", "get_layout_color", {"r", "g", "b"}},
        {"rect", "get_layout_rect", {"x", "y", "w", "h"}},
        {"sprite", "get_layout_sprite", {"path", "fx", "fy", "ax", "ay", "x", "y"}},
        {"scaleSprite", "get_layout_scale_sprite", {"path", "w", "h", "ax", "ay", "x", "y"}},
        {"menuItemImg", "get_layout_menu_item_img", {"norm", "sel", "dis", "fx", "fy", "ax", "ay", "x", "y"}},
        {"menuItemLabelImg", "get_layout_menu_item_label_image",
         {"norm", "sel", "dis", "text", "font", "size", "r", "g", "b", "w", "h", "ax", "ay", "x", "y"}},
        {"menuItemFont", "get_layout_menu_item_font", {"text", "font", "size", "r", "g", "b", "ax", "ay", "x", "y"}},
        {"label", "get_layout_label",
         {"text", "font", "size", "align", "w", "h", "r", "g", "b", "ax", "ay", "x", "y"}},
        {"editBox", "get_layout_edit_box",
         {"path", "lenmax", "text", "font", "size", "r", "g", "b", "w", "h", "ax", "ay", "x", "y"}},
        {"checkBox", "get_layout_check_box",
         {"norm", "sel", "dis", "flag", "text", "font", "size", "r", "g", "b", "ax", "ay", "x", "y"}},
        {"comboBox", "get_layout_combo_box", {"norm", "sel", "flag", "font", "size", "r", "g", "b", "ax", "ay", "x", "y"}},
    };
    return rows;
}

inline const KindGetter& getter_of(std::string_view kind) {
    for (const KindGetter& g : kind_getters())
        if (g.kind == kind) return g;
    ADD_FAILURE() << "no element kind " << kind;
    return kind_getters().front();
}

// One expected field: a value, or the display text stored under a text key of the text table.
struct Want {
    std::string field;
    Value value;
    std::string text_key;  // not empty: the field holds the text under this key
};

inline Want is(std::string field, Value v) { return {std::move(field), std::move(v), {}}; }
inline Want val(Value v) { return {"", std::move(v), {}}; }
inline Want text(std::string field, std::string key) { return {std::move(field), Value(), std::move(key)}; }

// An element, read through its kind's getter, and the fields the case names.
struct Case {
    std::string kind;
    std::string key;
    std::vector<Want> want;
};

// The fields of an element as its getter returns them.
inline Values read(Layer& layer, std::string_view screen, const std::string& kind, const std::string& key) {
    return layer.call(getter_of(kind).getter, {Value(screen), Value(key)});
}

// Checks each case through the getters of the layer (script/layout_fun loaded) over screen `screen`.
inline void check_cases(Layer& layer, std::string_view screen, const std::vector<Case>& cases) {
    const Value texts = layer.rt->global("text_info");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(screen) + " " + c.kind + " " + c.key);
        const KindGetter& g = getter_of(c.kind);
        const Values got = read(layer, screen, c.kind, c.key);
        ASSERT_EQ(got.size(), g.fields.size());
        for (const Want& w : c.want) {
            const auto at = std::find(g.fields.begin(), g.fields.end(), w.field);
            ASSERT_NE(at, g.fields.end()) << c.kind << " has no field " << w.field;
            const Value& v = got[static_cast<std::size_t>(at - g.fields.begin())];
            if (w.text_key.empty()) {
                EXPECT_EQ(literal_text(v), literal_text(w.value)) << "field " << w.field;
                continue;
            }
            const Value row = texts.is_table() ? texts.table()->get(Value(w.text_key)) : Value();
            ASSERT_TRUE(row.is_text()) << "the text table lacks " << w.text_key;
            EXPECT_EQ(v, row) << "field " << w.field << " is the text of " << w.text_key;
        }
    }
}

// The number of elements under each kind of the screen's table; empty kinds count 0.
inline std::map<std::string, std::size_t> kind_counts(Layer& layer, std::string_view screen) {
    std::map<std::string, std::size_t> out;
    const Value root = layer.rt->global("layout_" + std::string(screen));
    if (!root.is_table()) return out;
    for (const Value& kind : root.table()->keys()) {
        const Value elements = root.table()->get(kind);
        out[kind.str()] = elements.is_table() ? elements.table()->size() : 0;
    }
    return out;
}

// A layer over a content folder holding the shipped screen module and a text table without rows,
// with the getters loaded: every display text of the screen holds the text key it looked up.
struct KeysLayer {
    TempContent content;
    std::unique_ptr<Layer> layer;
    std::vector<std::string> looked_up;  // the text keys the module looked up, in order

    explicit KeysLayer(std::string_view screen) {
        content.write("data/text", "text = init_table_safely(text)\ntext_info = {}\n");
        const std::string file = "layout_" + std::string(screen) + ".tbl";
        std::filesystem::create_directories(content.dir / "layout");
        std::filesystem::copy_file(shipped_content() / "layout" / file, content.dir / "layout" / file);
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->load("data/text");
        layer->rt->load("script/layout_fun");
        layer->host.clear();
        layer->rt->load("layout/layout_" + std::string(screen));
        const std::string head = "Can't find k:", tail = "   in table text!";
        for (const Values& e : layer->host.errors) {
            const std::string line = e.empty() ? std::string() : plain_text(e[0]);
            EXPECT_EQ(line.rfind(head, 0), 0u) << line;
            EXPECT_GE(line.size(), head.size() + tail.size()) << line;
            if (line.size() >= head.size() + tail.size())
                looked_up.push_back(line.substr(head.size(), line.size() - head.size() - tail.size()));
        }
    }
};

// Checks the text keys of a screen: the module looks up exactly `inventory` (element kind, element
// key, field, text key), each once; each element's field holds its key when the text is missing; the
// numbered keys "layout_" + screen + "_text" + N run from 1 without gaps; and the shipped text table
// holds a text for every key.
struct TextKey {
    std::string kind;
    std::string key;
    std::string field;  // "" for a str element
    std::string text_key;
};

inline void check_text_keys(std::string_view screen, const std::vector<TextKey>& inventory, Layer& shipped) {
    KeysLayer keys(screen);
    std::vector<std::string> expected;
    for (const TextKey& t : inventory) expected.push_back(t.text_key);
    std::vector<std::string> got = keys.looked_up;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << "the text keys the module looks up";

    for (const TextKey& t : inventory) {
        check_cases(*keys.layer, screen, {{t.kind, t.key, {is(t.field, Value(t.text_key))}}});
        check_cases(shipped, screen, {{t.kind, t.key, {text(t.field, t.text_key)}}});
        const Value row = at(shipped.rt->global("text_info"), {Value(t.text_key)});
        EXPECT_NE(row, Value(t.text_key)) << "no text for " << t.text_key;
    }

    const std::string numbered = "layout_" + std::string(screen) + "_text";
    std::vector<int> numbers;
    int plain = 0;
    for (const std::string& k : keys.looked_up) {
        if (k.rfind(numbered, 0) != 0) continue;
        const std::string rest = k.substr(numbered.size());
        if (rest.empty()) {
            ++plain;
        } else if (rest.find_first_not_of("0123456789") == std::string::npos) {
            numbers.push_back(std::stoi(rest));
        }
    }
    EXPECT_LE(plain, 1) << numbered << " is used once";
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << "the numbers of " << numbered << " run from 1 without gaps";
}

}  // namespace gamelayer::testing::screens

namespace gamelayer::testing::screens {

// Shorthands for the fields of a case.
inline std::vector<Want> operator+(std::vector<Want> a, const std::vector<Want>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline std::vector<Want> xy(double x, double y) { return {is("x", x), is("y", y)}; }
inline std::vector<Want> wh(double w, double h) { return {is("w", w), is("h", h)}; }
inline std::vector<Want> rgb(double r, double g, double b) { return {is("r", r), is("g", g), is("b", b)}; }
inline std::vector<Want> anchor(double ax, double ay) { return {is("ax", ax), is("ay", ay)}; }
inline std::vector<Want> images(const char* norm, const char* sel) { return {is("norm", norm), is("sel", sel)}; }
inline std::vector<Want> arial(double size) { return {is("font", "Arial"), is("size", size)}; }

}  // namespace gamelayer::testing::screens

namespace gamelayer::testing::screens {

inline std::vector<Want> path(const std::string& image) { return {is("path", image)}; }
inline std::vector<Want> caption(const std::string& text_key) { return {text("text", text_key)}; }

}  // namespace gamelayer::testing::screens

namespace gamelayer::testing::screens {

// One field that a record of a screen table sets.
struct SetField {
    std::string kind;
    std::string key;
    std::string field;
    Value value;
};

// Every field that the records of the screen's table set, kind by kind (single values are left out).
inline std::vector<SetField> set_fields(Layer& layer, std::string_view screen) {
    std::vector<SetField> out;
    const Value root = layer.rt->global("layout_" + std::string(screen));
    if (!root.is_table()) return out;
    for (const Value& kind : root.table()->keys()) {
        const Value elements = root.table()->get(kind);
        if (!elements.is_table()) continue;
        for (const Value& key : elements.table()->keys()) {
            const Value record = elements.table()->get(key);
            if (!record.is_table()) continue;
            for (const Value& field : record.table()->keys())
                out.push_back({kind.str(), key.str(), field.str(), record.table()->get(field)});
        }
    }
    return out;
}

// The fields that no record sets although they belong to the format: fy anywhere, dis of an image
// button or check box, the anchor of an input box, check box or combo box.
inline void check_unset_fields(Layer& layer, std::string_view screen) {
    for (const SetField& f : set_fields(layer, screen)) {
        SCOPED_TRACE(std::string(screen) + " " + f.kind + " " + f.key);
        EXPECT_NE(f.field, "fy");
        if (f.kind == "menuItemImg" || f.kind == "checkBox") {
            EXPECT_NE(f.field, "dis");
        }
        if (f.kind == "editBox" || f.kind == "checkBox" || f.kind == "comboBox") {
            EXPECT_TRUE(f.field != "ax" && f.field != "ay") << f.field;
        }
    }
}

}  // namespace gamelayer::testing::screens
