// Widget tables of the general layout table `layout` for its tests: one row per widget in the
// panels' notation, expanded to the keys it stands for and checked against a built table, and
// helpers for the module text and for key templates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_host.hpp"

namespace gamelayer::testing {

// Where a display text's text key comes from: "layout_" + key (the sorted body and the version-10
// block), the key itself (the version-12 block).
enum class Rule { Layout, Own };

// One widget in the panels' notation: its base key, the kind of its main value and the property
// forms it has. Kinds: "-" no main value (the base key is absent), "num", "img", "text" (display
// text), "plain", "tmpl"; "=value" after a kind gives the value. Properties are blank-separated
// forms, each with an optional "=value"; a form's kind follows from its words (.sel, _sel, .dis, _dis,
// _huise: image; .label, .text, .suffix, .placeholder: display text; any other: number). The word "label" stands for the eight
// forms of a text label (.anchor.x .anchor.y .r .g .b .size .x .y); a form written after it again
// gives that form's value.
struct Widget {
    std::string key;
    std::string main;
    std::string props = "";
    Rule rule = Rule::Layout;
};

struct Expect {
    std::string key;
    std::string kind;
    std::string value;  // empty: any value of the kind
    bool has_value = false;
    Rule rule = Rule::Layout;
};

inline std::string prop_kind(const std::string& form) {
    if (form == ".sel" || form == "_sel" || form == ".dis" || form == "_dis" || form == "_huise") return "img";
    if (form == ".label" || form == ".text" || form == ".suffix" || form == ".placeholder") return "text";
    return "num";
}

inline std::vector<Expect> expand(const std::vector<Widget>& widgets) {
    std::vector<Expect> out;
    for (const Widget& w : widgets) {
        const std::size_t eq = w.main.find('=');
        Expect base{w.key, w.main.substr(0, eq), eq == std::string::npos ? "" : w.main.substr(eq + 1),
                    eq != std::string::npos, w.rule};
        out.push_back(base);
        std::vector<Expect> props;
        auto add = [&](const std::string& suffix, const std::string& value, bool has_value) {
            for (Expect& p : props)
                if (p.key == w.key + suffix) {
                    p.value = value;
                    p.has_value = has_value;
                    return;
                }
            props.push_back({w.key + suffix, prop_kind(suffix), value, has_value, w.rule});
        };
        std::istringstream in(w.props);
        std::string form;
        while (in >> form) {
            if (form == "label") {
                for (const char* s : {".anchor.x", ".anchor.y", ".r", ".g", ".b", ".size", ".x", ".y"}) add(s, "", false);
                continue;
            }
            const std::size_t e = form.find('=');
            add(form.substr(0, e), e == std::string::npos ? "" : form.substr(e + 1), e != std::string::npos);
        }
        out.insert(out.end(), props.begin(), props.end());
    }
    return out;
}

inline std::string text_key(const Expect& e) { return e.rule == Rule::Own ? e.key : "layout_" + e.key; }

inline bool is_image_name(const Value& v) {
    if (!v.is_text() || v.text().size() < 5) return false;
    const std::string_view ext = v.text().substr(v.text().size() - 4);
    return ext == ".png" || ext == ".jpg";
}

// Checks one expected entry against a layout table; `texts` is the text table the layout was built
// from (nothing: every display text must hold its own text key).
inline void check_entry(const Table& layout, const Expect& e, const Value& texts) {
    SCOPED_TRACE("key " + e.key);
    const Value v = layout.get(Value(e.key));
    if (e.kind == "-") {
        EXPECT_TRUE(v.is_nil()) << "a widget without a main value has no base key";
        return;
    }
    if (e.kind == "num") {
        ASSERT_TRUE(v.is_number()) << literal_text(v);
        if (e.has_value) {
            EXPECT_EQ(v.number(), std::stod(e.value));
        }
        const std::string& k = e.key;
        auto ends = [&k](std::string_view s) { return k.size() >= s.size() && k.compare(k.size() - s.size(), s.size(), s) == 0; };
        if (ends(".anchor.x") || ends(".anchor.y")) {
            EXPECT_TRUE(v.number() == 0 || v.number() == 0.5 || v.number() == 1) << v.number();
        }
        if (ends(".r") || ends(".g") || ends(".b")) {
            EXPECT_TRUE(v.number() >= 0 && v.number() <= 255);
        }
        return;
    }
    ASSERT_TRUE(v.is_text()) << literal_text(v);
    if (e.kind == "img") {
        EXPECT_TRUE(is_image_name(v)) << v.str();
    } else if (e.kind == "tmpl") {
        EXPECT_NE(v.text().find("%d"), std::string_view::npos) << v.str();
    } else if (e.kind == "text") {
        const Value expected = texts.is_table() ? texts.table()->get(Value(text_key(e))) : Value(text_key(e));
        ASSERT_TRUE(expected.is_text()) << "the text table lacks " << text_key(e);
        EXPECT_EQ(v, expected);
        if (texts.is_table()) {
            EXPECT_NE(v.str(), text_key(e)) << "the text is missing";
        }
    }
    if (e.has_value) {
        EXPECT_EQ(v.str(), e.value);
    }
}

// A named list of widgets, checked against a layout table built from the text table `texts`.
struct WidgetPart {
    const char* name;
    std::vector<Widget> widgets;
};

inline void check_parts(const Table& layout, const std::vector<WidgetPart>& parts, const Value& texts) {
    for (const WidgetPart& part : parts) {
        SCOPED_TRACE(part.name);
        for (const Expect& e : expand(part.widgets)) check_entry(layout, e, texts);
    }
}

// Checks how the module text writes an entry: a display text as text.get of its text key, any other
// value without a lookup.
inline void check_written(const std::string& text, const Expect& e) {
    const std::string head = "\t[\"" + e.key + "\"] = ";
    const std::size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << e.key;
    const std::string value = text.substr(at + head.size(), text.find('\n', at) - at - head.size());
    if (e.kind == "text") {
        EXPECT_EQ(value, "text.get(\"" + text_key(e) + "\"),") << e.key;
    } else {
        EXPECT_EQ(value.find("text.get"), std::string::npos) << e.key << " = " << value;
    }
}

// The shipped layer, with reads of the general layout table by key.
class ShippedLayoutTable : public ShippedSuite {
protected:
    static const Table& layout() { return *g("layout").table(); }
    // The number under a key; a failure and NaN where the key holds none.
    static double num(const std::string& key) {
        const Value v = layout().get(Value(key));
        EXPECT_TRUE(v.is_number()) << key;
        return v.is_number() ? v.number() : std::nan("");
    }
    static bool has(const std::string& key) { return !layout().get(Value(key)).is_nil(); }
};

// A key's family: its first word before "." or "_".
inline std::string family_of(const std::string& key) { return key.substr(0, key.find_first_of("._")); }

// The key with "%d" replaced by the numbers in order.
inline std::string format_key(std::string pattern, std::initializer_list<int> numbers) {
    for (int n : numbers) {
        const std::size_t at = pattern.find("%d");
        if (at == std::string::npos) break;
        pattern.replace(at, 2, std::to_string(n));
    }
    return pattern;
}

// The keys of the module's entries in the order of the text.
inline std::vector<std::string> module_keys(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("\t[\"", 0) != 0) continue;
        std::string key;
        for (std::size_t i = 3; i < line.size() && line[i] != '"'; ++i) key += line[i] == '\\' ? line[++i] : line[i];
        keys.push_back(key);
    }
    return keys;
}

// The keys of the expected entries.
inline std::set<std::string> keys_of(const std::vector<Expect>& expected) {
    std::set<std::string> keys;
    for (const Expect& e : expected) keys.insert(e.key);
    return keys;
}

// Every key of the layout whose family is one of `families` is one of the expected keys.
inline void expect_no_other_keys(const Table& layout, const std::set<std::string>& families,
                                 const std::vector<Expect>& expected) {
    const std::set<std::string> keys = keys_of(expected);
    layout.for_each([&](const Value& k, const Value&) {
        const std::string key = k.str();
        if (families.count(family_of(key)) && !keys.count(key)) ADD_FAILURE() << "unexpected key " << key;
    });
}

// The shipped layout module run over a text table without rows: `layout` is the table it built and
// `looked_up` the text keys that its "Can't find k:" lines name.
struct LayoutWithoutTexts {
    TempContent content;
    std::unique_ptr<Layer> layer;
    Value layout;
    std::set<std::string> looked_up;

    LayoutWithoutTexts() {
        content.write("data/text", "text = init_table_safely(text)\ntext_info = {}\n");
        content.write("settings", "gamelayer_settings = { news_page_url = \"https://news.example/page\" }\n");
        std::filesystem::create_directories(content.dir / "layout");
        std::filesystem::copy_file(shipped_content() / "layout" / "layout.tbl", content.dir / "layout" / "layout.tbl");
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->load("layout/layout");
        layout = layer->rt->global("layout");
        for (const std::string& line : layer->host.lines_with("error: ")) {
            const std::string head = "Can't find k:", tail = "   in table text!";
            if (line.rfind(head, 0) == 0 && line.size() > head.size() + tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                looked_up.insert(line.substr(head.size(), line.size() - head.size() - tail.size()));
        }
    }
};

}  // namespace gamelayer::testing
