// The general layout table `layout` as a whole: the number of its keys, the number per value kind and
// per property form, the blocks of its module text, its 42 list templates with their runs and count
// keys, and the keys that look alike or hold odd values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layout_widgets.hpp"
#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// One entry of the module text: its key and its value as written.
struct Written {
    // Comes from module_keys and is the form under which the tests look the entry up in the loaded
    // table.
    std::string key;
    // This is source text and not an evaluated value: a text keeps its quotes, and a lookup still
    // begins with text.get(.
    std::string value;
    // The last character of the entry's line, a comma or a semicolon, cut off from the value.
    char separator;
};

// Walks the entry lines and pairs the n-th line with the n-th key from module_keys. Both must
// therefore see the same entries in the same order; if module_keys gives fewer keys, at() throws.
// An entry has to fit on one line.
std::vector<Written> written_entries(const std::string& text) {
    std::vector<Written> out;
    const std::vector<std::string> keys = module_keys(text);
    std::size_t i = 0;
    std::size_t pos = 0;
    // The newline is part of the pattern, so an entry counts when its line starts with one TAB and
    // a quoted key in brackets. An entry at the very start of the text would not be found.
    while ((pos = text.find("\n\t[\"", pos)) != std::string::npos) {
        // The search starts after the newline at pos. If the text ends without a newline, as a
        // block cut out by the block test does, end is npos: substr then runs to the end of the
        // text and the next find stops the loop.
        const std::size_t end = text.find('\n', pos + 1);
        const std::string line = text.substr(pos + 1, end - pos - 1);
        // The split mark is five characters long. A line ["a"] = 5, gives the value "5," first,
        // and then the separator ',' and the value "5".
        const std::size_t eq = line.find("\"] = ");
        std::string value = line.substr(eq + 5);
        const char sep = value.back();
        value.pop_back();
        out.push_back({keys.at(i++), value, sep});
        // Continues at the newline itself and not behind it, because that newline is the start of
        // the next match.
        pos = end;
    }
    return out;
}

// The keys the implementer chose: those that sort, in byte order, between these two.
bool left_to_us(const std::string& key) { return key > "top_fuli_8" && key < "treasurehunt.depotcapacity"; }

// The length is compared first, since the subtraction of unsigned sizes would wrap around for a
// tail longer than the text.
bool ends(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The property form that a key ends in (the longest that fits; a trailing TAB is no part of it).
std::string form_of(std::string key, bool is_template) {
    // Templates are sorted out before their tail is looked at. "top_bangzhu_android" is a template
    // key and would otherwise count under "_android".
    if (is_template) return "template";
    while (!key.empty() && key.back() == '\t') key.pop_back();
    // The first part is the name used in the expected counts, the second the tails that belong to
    // it. The two halves of a pair share a name, so x and y of one place add two to the same form.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> forms = {
        {".x .y", {".x", ".y"}}, {"_pos", {"_pos.x", "_pos.y"}}, {".pos", {".pos.x", ".pos.y"}},
        {"_Pos", {"_Pos.x", "_Pos.y"}}, {"_pos_e", {"_pos_e.x", "_pos_e.y"}}, {".w .h", {".w", ".h"}},
        {"_size.w", {"_size.w", "_size.h"}}, {".size.w", {".size.w", ".size.h"}}, {"_size_e", {"_size_e.w", "_size_e.h"}},
        {"_contentsize", {"_contentsize.w", "_contentsize.h"}}, {".anchor", {".anchor.x", ".anchor.y"}},
        {".r .g .b", {".r", ".g", ".b"}}, {".size", {".size"}}, {".fontsize", {".fontsize"}}, {".font", {".font"}},
        {".maxlength", {".maxlength"}}, {".placeholder", {".placeholder"}}, {".sel", {".sel"}}, {"_sel", {"_sel"}},
        {".dis", {".dis"}}, {"_dis", {"_dis"}}, {"_huise", {"_huise"}}, {".norm", {".norm"}}, {".text", {".text"}},
        {".label", {".label"}}, {".sid", {".sid"}}, {".cnt", {".cnt"}}, {".tag", {".tag"}}, {"_enable", {"_enable"}},
        {"_android", {"_android"}}, {"_ios", {"_ios"}}, {"_local", {"_local"}},
        {"begin", {".begin.x", ".begin.y", "gridbegin.x", "gridbegin.y", "numbegin.x", "numbegin.y", "_begin.x",
                   "_begin.y", "beginpos.x", "beginpos.y"}},
        {"span", {".span.w", ".span.h", "gridspan.w", "gridspan.h", "keyspan.w", "keyspan.h", ".spanw"}},
        {"_size", {"_size"}}, {"_cellsize", {"_cellsize"}}};
    std::string best = "none";
    // The strict comparison keeps the longest tail. A key ending in ".anchor.y" fits ".y" with 2
    // characters and ".anchor.y" with 9, and the latter wins. Two different tails of equal length
    // cannot both fit, so the order of the list does not matter.
    std::size_t best_len = 0;
    for (const auto& [name, tails] : forms)
        for (const std::string& t : tails)
            if (ends(key, t) && t.size() > best_len) {
                best = name;
                best_len = t.size();
            }
    return best;
}

// The cast drops the fraction, so 2.5 becomes 2 and differs. The value must fit into a long long,
// as the conversion is undefined beyond that.
bool is_whole(double v) { return v == static_cast<double>(static_cast<long long>(v)); }

// Keeps the module text and its parsed entries beside the loaded table, so a test can compare what
// is written with what it evaluates to. Both are static and shared by the tests of the suite,
// which just read them.
class WholeLayoutTable : public ShippedLayoutTable {
protected:
    static void SetUpTestSuite() {
        // This function hides the one of the base class, so the base set-up has to be called here
        // for the table to be loaded.
        ShippedLayoutTable::SetUpTestSuite();
        module = read_file(shipped_content() / "layout" / "layout.tbl");
        // Parses the text read in the line before, so the two assignments must keep their order.
        entries = written_entries(module);
    }
    static std::string module;
    static std::vector<Written> entries;
    // The entries that the table's panels give (all but the stretch left to the implementer).
    static std::vector<Written> given() {
        // Builds a new list on each call and keeps the order in which the entries are written.
        std::vector<Written> out;
        for (const Written& w : entries)
            if (!left_to_us(w.key)) out.push_back(w);
        return out;
    }
    // Looks at the written value, because once loaded a looked-up text is a text like any other.
    static bool is_display(const Written& w) { return w.value.rfind("text.get(", 0) == 0; }
};
std::string WholeLayoutTable::module;
std::vector<Written> WholeLayoutTable::entries;

TEST_F(WholeLayoutTable, HoldsItsKeysOnceEach) {
    // The loaded table holds a key once, while the entries hold a line for each time it is
    // written. A repeated key therefore makes the entries outnumber the table.
    std::size_t in_table = 0;
    layout().for_each([&](const Value&, const Value&) { ++in_table; });
    EXPECT_EQ(in_table, entries.size()) << "no key is written twice";
    // Together with the stretch below this makes 6737 + 64 = 6801 entries in the module text.
    EXPECT_EQ(given().size(), 6737u);
    EXPECT_EQ(entries.size() - given().size(), 64u) << "the stretch before the treasure depot";
    std::size_t chinese = 0, tab = 0;
    for (const Written& w : entries) {
        // Bytes from 0x80 up belong to characters outside ASCII. The cast is needed because char
        // may be signed, and such bytes would then compare as negative. The bool adds 0 or 1, so a
        // key counts once however many such bytes it has.
        chinese += std::any_of(w.key.begin(), w.key.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        tab += w.key.find('\t') != std::string::npos;
    }
    EXPECT_EQ(chinese, 25u);
    EXPECT_EQ(tab, 1u);
}

TEST_F(WholeLayoutTable, HasItsNumberOfEntriesPerValueKind) {
    std::map<std::string, int> kinds;
    int half_anchor = 0;
    std::set<std::string> images;
    std::map<std::string, int> plain;
    for (const Written& w : given()) {
        const Value v = layout().get(Value(w.key));
        // The order of the branches decides the kind. Display texts come first since their loaded
        // text could look like a plain text or hold a "%d", and numbers are gone before str() is
        // used on the value.
        if (is_display(w)) {
            ++kinds["display"];
        } else if (w.key == "tongbao_url") {
            ++kinds["address"];
        } else if (v.is_number()) {
            if (is_whole(v.number())) {
                ++kinds["whole"];
            } else {
                ++kinds["fraction"];
                if (w.key.find(".anchor.") != std::string::npos && v.number() == 0.5) ++half_anchor;
            }
        } else if (is_image_name(v)) {
            ++kinds["image"];
            // The set counts an image name once however often it is used: 762 entries name 330
            // images.
            images.insert(v.str());
        } else if (v.str().find("%d") != std::string::npos) {
            ++kinds["template"];
        } else {
            ++kinds["plain"];
            ++plain[v.str()];
        }
    }
    // The kinds exclude one another, so their counts add up to the 6737 given entries. An entry
    // that changes its kind shows up in two counts.
    const std::map<std::string, int> expected = {{"whole", 4368}, {"fraction", 267}, {"display", 1191},
                                                 {"image", 762}, {"template", 42}, {"address", 1}, {"plain", 106}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(half_anchor, 249) << "the other fractions are half-unit places";
    EXPECT_EQ(images.size(), 330u);
    EXPECT_EQ(std::count_if(images.begin(), images.end(), [](const std::string& s) { return ends(s, ".jpg"); }), 4);

    // the plain texts: fonts, icon-frame names, directions, blanks, one id and one word; the rest are
    // initial label texts
    int fonts = 0, frames = 0, directions = 0;
    // Adds up how often a text is used and not how many different texts there are. Fonts and
    // directions must match in full, icon frames by their prefix.
    for (const auto& [s, count] : plain) {
        if (s == "Consolas" || s == "Arial" || s == "Times New Roman") fonts += count;
        if (s.rfind("topicon_", 0) == 0) frames += count;
        if (s == "left" || s == "right" || s == "up" || s == "down") directions += count;
    }
    // The index operator adds a missing text with the count 0, so an absent one fails its
    // comparison instead of ending the test. It also changes the map, which is why the loop above
    // runs first.
    EXPECT_EQ(plain["Consolas"], 26);
    EXPECT_EQ(plain["Arial"], 3);
    EXPECT_EQ(plain["Times New Roman"], 1);
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(directions, 5);
    EXPECT_EQ(plain[" "], 4);
    EXPECT_EQ(plain["-19"], 1);
    EXPECT_EQ(plain["durationgene"], 1);
    // The groups are subtracted from the 106 plain entries: 30 fonts, 22 frames, 5 directions, 4
    // blanks, the id and the word leave 43 label texts.
    EXPECT_EQ(106 - fonts - frames - directions - 4 - 1 - 1, 43);
}

TEST_F(WholeLayoutTable, HasItsNumberOfEntriesPerPropertyForm) {
    std::map<std::string, int> forms;
    for (const Written& w : given()) {
        const Value v = layout().get(Value(w.key));
        // The template flag leaves display texts out, as the test of the kinds does, so both tests
        // arrive at the same 42 templates.
        ++forms[form_of(w.key, !is_display(w) && v.is_text() && v.str().find("%d") != std::string::npos)];
    }
    // An entry has exactly one form, so these counts add up to 6737 as well. Keys whose end fits
    // no tail are counted under "none" and not dropped.
    const std::map<std::string, int> expected = {
        {"none", 1918}, {".x .y", 1743}, {"_pos", 792}, {".pos", 32}, {"_Pos", 4}, {"_pos_e", 12},
        {".w .h", 444}, {"_size.w", 113}, {".size.w", 14}, {"_size_e", 4}, {"_contentsize", 26},
        {".anchor", 453}, {".r .g .b", 539}, {".size", 177}, {".fontsize", 5}, {".font", 28},
        {".maxlength", 3}, {".placeholder", 2}, {".sel", 201}, {"_sel", 5}, {".dis", 7}, {"_dis", 1},
        {"_huise", 2}, {".norm", 1}, {".text", 53}, {".label", 24}, {".sid", 7}, {".cnt", 2}, {".tag", 4},
        {"_enable", 3}, {"_android", 3}, {"_ios", 3}, {"_local", 1}, {"begin", 14}, {"span", 13},
        {"_size", 29}, {"_cellsize", 13}, {"template", 42}};
    EXPECT_EQ(forms, expected);
}

TEST_F(WholeLayoutTable, StatesItsBlocksInOrder) {
    // the blocks of the tail follow the sorted body, each under its comment line
    std::vector<std::size_t> sizes;
    std::vector<int> texts;
    // A comment line opens a block. What stands before the first of them is the head: the first
    // entry, the sorted body and the stretch left to the implementer.
    std::size_t at = module.find("\n\t-- ");
    ASSERT_NE(at, std::string::npos);
    const std::string head = module.substr(0, at);
    while (at != std::string::npos) {
        // The search starts one character further on, as it would otherwise find the same comment
        // line again. For the last block there is no next one and the block runs to the end of the
        // text.
        const std::size_t next = module.find("\n\t-- ", at + 1);
        const std::string block = module.substr(at, next == std::string::npos ? std::string::npos : next - at);
        sizes.push_back(written_entries(block).size());
        int t = 0;
        for (const Written& w : written_entries(block)) t += is_display(w);
        texts.push_back(t);
        at = next;
    }
    // The eight blocks hold 578 entries. With the 6158 of the body and the first entry that makes
    // the 6737 given ones.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 27, 2, 1, 117, 1, 100, 326}));
    // These are 175 display texts, and the 1016 of the body bring them to the 1191 counted by
    // kind.
    EXPECT_EQ(texts, (std::vector<int>{0, 0, 0, 0, 32, 0, 100, 43}));
    const std::vector<Written> first = written_entries(head);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().key, "tongbao_url");
    std::size_t body = 0, body_texts = 0;
    // Starts at 1 because "tongbao_url" stands ahead of the sorted body and is checked above.
    for (std::size_t i = 1; i < first.size(); ++i)
        if (!left_to_us(first[i].key)) {
            ++body;
            body_texts += is_display(first[i]);
        }
    EXPECT_EQ(body, 6158u);
    EXPECT_EQ(body_texts, 1016u);
    EXPECT_EQ(first.back().key, "zszb_contentid");
    // display texts take their text key from their block
    for (const Written& w : entries) {
        if (!is_display(w)) continue;
        // The ten characters text.get(" stand before the key and two characters, the quote and the
        // bracket, after it. A value of 20 characters thus holds a key of 8, starting at index 10.
        const std::string looked_up = w.value.substr(10, w.value.size() - 12);
        // The prefix has 12 characters, which is where the substr below begins. What follows it
        // must be the same in the key and in the text it looks up.
        if (w.key.rfind("str_code_ch_", 0) == 0) {
            EXPECT_EQ(looked_up, "str_ch_to_ozu_" + w.key.substr(12));
        } else {
            EXPECT_TRUE(looked_up == w.key || looked_up == "layout_" + w.key) << w.key << " looks up " << looked_up;
        }
    }
    // one entry ends in a semicolon
    std::vector<std::string> semicolons;
    for (const Written& w : entries)
        if (w.separator == ';') semicolons.push_back(w.key);
    EXPECT_EQ(semicolons, std::vector<std::string>{"ui_horse_equip_title"});
}

// A list template: its key, its pattern, the numbers of its run and its count key with its value
// (none: no count key).
struct Template {
    std::string key;
    std::string pattern;
    // Must be ascending and not empty, because the test takes the first and last entry as the ends
    // of the run. Gaps are allowed.
    std::vector<int> numbers;
    // The defaults here let a row stop after its numbers. An empty count key makes the test skip
    // the count.
    std::string count_key = "";
    int count = 0;
    // Is appended after the pattern is filled in: "icon_tips_pos%d" with 3 and ".x" gives
    // "icon_tips_pos3.x".
    std::string suffix = "";  // the numbered keys carry this property
};

// Both ends are included, so run(1, 3) gives 1, 2, 3. If from is greater than to, the result is
// empty.
std::vector<int> run(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

std::vector<Template> templates() {
    const std::vector<int> buy = {30270, 30271, 30272, 30273, 30274, 30278, 30279};
    // Leaves a gap at 9, whose key lies in the stretch left to the implementer and is checked
    // separately.
    std::vector<int> welfare = run(1, 8);
    for (int i = 10; i <= 15; ++i) welfare.push_back(i);
    // The count is what the table stores and need not equal the length of the run. "top_bangzhu_"
    // has four plain keys and the count 6, as numbers 5 and 6 exist with a platform ending.
    std::vector<Template> t = {
        {"Buy_ItemName_", "Buy_ItemName_%d", buy},
        {"Buy_Jadri_", "Buy_Jadri_%d", buy},
        {"Jade_", "Jade_%d", {30036, 30037, 30050, 30066, 30067, 30068}},
        {"Login_Reward_Number", "Login_Reward_Number%d", run(1, 10), "Login_Reward_Number_size", 10},
        {"Mine_panel_text_", "Mine_panel_text%d", run(1, 3)},
        {"Mine_panel_text_size_", "Mine_panel_text%d_size", run(1, 3)},
        {"activity_emigrated_case", "activity_emigrated_case%d", run(1, 10)},
        {"activity_emigrated_mapcount", "activity_emigrated_mapcount%d", run(1, 5), "activity_emigrated_mapstep", 5},
        {"activity_emigrated_mapdirection", "activity_emigrated_mapdirection%d", run(1, 5), "activity_emigrated_mapstep", 5},
        {"activity_emigrated_name", "activity_emigrated_name%d", run(1, 3)},
        {"activity_emigrated_roll", "activity_emigrated_roll%d", run(1, 6)},
        {"everyday_Reward_Number", "everyday_Reward_Number%d", run(1, 4)},
        {"help_smalltitle", "help_smalltitle%d", run(1, 5), "help_smalltitle_size", 5},
        {"icon_tips", "icon_tips%d", run(0, 19)},
        {"icon_tips_pos", "icon_tips_pos%d", run(1, 6), "", 0, ".x"},
        {"outline_findExp_num", "outline_findExp_num%d", run(1, 4)},
        {"top_bangzhu_", "top_bangzhu_%d", run(1, 4), "top_bangzhu_size", 6},
        {"top_bangzhu_android", "top_bangzhu_%d_android", run(5, 6), "top_bangzhu_size_android", 6},
        {"top_bangzhu_ios", "top_bangzhu_%d_ios", run(5, 6), "top_bangzhu_size_ios", 5},
        {"top_fuli_", "top_fuli_%d", welfare},
        {"ui_pet_huodeshuxing", "ui_pet_huodeshuxing_%d", run(0, 4)},
    };
    const int titles[] = {4, 4, 1, 1, 2, 1};
    // Key, pattern and count key share one stem. For i = 5 it is "rank_lTitle5_", with the keys 1
    // and 2 and "rank_lTitle5_size" holding 2.
    for (int i = 1; i <= 6; ++i) {
        const std::string k = "rank_lTitle" + std::to_string(i) + "_";
        t.push_back({k, k + "%d", run(1, titles[i - 1]), k + "size", titles[i - 1]});
    }
    // The first number is the last of the run, the second the stored count. They differ for
    // "ui_setting_take_right2_label", which has two keys and the count 1.
    const std::pair<const char*, std::pair<int, int>> lists[] = {
        {"ui_setting_base_left_label", {10, 10}}, {"ui_setting_base_right_label", {8, 8}},
        {"ui_setting_protect_endure_item", {1, 1}}, {"ui_setting_protect_fasthp_item", {6, 6}},
        {"ui_setting_protect_fastmp_item", {6, 6}}, {"ui_setting_protect_lushi_item", {2, 2}},
        {"ui_setting_protect_slowhp_item", {2, 2}}, {"ui_setting_protect_slowmp_item", {2, 2}},
        {"ui_setting_protect_up_ds", {2, 2}}, {"ui_setting_protect_up_fs", {3, 3}}, {"ui_setting_protect_up_zs", {4, 4}},
        {"ui_setting_take_left_label", {9, 9}}, {"ui_setting_take_right1_label", {2, 2}},
        {"ui_setting_take_right2_label", {2, 1}}};
    for (const auto& [key, sizes] : lists)
        t.push_back({key, std::string(key) + "%d", run(1, sizes.first), std::string(key) + "_size", sizes.second});
    return t;
}

TEST_F(WholeLayoutTable, TemplatesNameTheirRunsAndCounts) {
    const std::vector<Template> all = templates();
    std::set<std::string> listed;
    for (const Template& t : all) listed.insert(t.key);
    // This template takes two numbers and does not fit a Template row, so it is added by hand to
    // the 41 rows and checked on its own below.
    listed.insert("Mine_panel_text_sub_");
    EXPECT_EQ(listed.size(), 42u);
    std::set<std::string> found;
    // Goes through the entries of the whole module, so a template in the stretch left to the
    // implementer would be reported too.
    for (const Written& w : entries) {
        const Value v = layout().get(Value(w.key));
        if (!is_display(w) && v.is_text() && v.str().find("%d") != std::string::npos) found.insert(w.key);
    }
    EXPECT_EQ(found, listed) << "display texts may hold a \"%d\" of their own";

    for (const Template& t : all) {
        SCOPED_TRACE(t.key);
        // Stops the test on a mismatch, since the keys below are built from this pattern.
        ASSERT_EQ(layout().get(Value(t.key)), Value(t.pattern));
        for (int i : t.numbers) EXPECT_TRUE(has(format_key(t.pattern, {i}) + t.suffix)) << i;
        const int last = t.numbers.back();
        // Holds for runs without a gap, which must not have a key before their first number. The
        // welfare run has 14 numbers between 1 and 15 and is passed over, as are the item numbers
        // with gaps.
        if (t.numbers.size() == static_cast<std::size_t>(last - t.numbers.front() + 1)) {
            EXPECT_FALSE(has(format_key(t.pattern, {t.numbers.front() - 1}) + t.suffix));
        }
        // The number after the last must be free, so a run that grows in the table fails until its
        // row here is extended.
        EXPECT_FALSE(has(format_key(t.pattern, {last + 1}) + t.suffix));
        if (!t.count_key.empty()) {
            EXPECT_EQ(num(t.count_key), t.count);
        }
    }
    EXPECT_TRUE(has("top_fuli_9")) << "the welfare icon 9 stands in the stretch left to the implementer";

    // the two-number template of the mine panel: per text, its count key from the count template
    const std::string sub = layout().get(Value("Mine_panel_text_sub_")).str();
    EXPECT_EQ(sub, "Mine_panel_text%d_sub%d");
    const int per_text[] = {5, 4, 3};
    // For text 1 the subtexts 1 to 5 must exist and 6 must not. The number of subtexts is compared
    // with the stored count first.
    for (int h = 1; h <= 3; ++h) {
        EXPECT_EQ(num(format_key("Mine_panel_text%d_size", {h})), per_text[h - 1]);
        for (int m = 1; m <= per_text[h - 1]; ++m) EXPECT_TRUE(has(format_key(sub, {h, m}))) << h << "-" << m;
        EXPECT_FALSE(has(format_key(sub, {h, per_text[h - 1] + 1}))) << h;
    }

    // three counts stand without a template; a count may be smaller than its run
    EXPECT_EQ(num("everydayActive_id_size"), 15);
    EXPECT_EQ(num("everydayactive_size"), 4);
    EXPECT_EQ(num("feedback_size"), 3);
    EXPECT_EQ(num("ui_setting_take_right2_label_size"), 1);
    EXPECT_TRUE(has("ui_setting_take_right2_label2"));

    // every count key ending in "_size" belongs to a run above or to one of those three
    std::set<std::string> counts = {"everydayActive_id_size", "everydayactive_size", "feedback_size", "top_fuli_size",
                                    "Mine_panel_text1_size", "Mine_panel_text2_size", "Mine_panel_text3_size"};
    for (const Template& t : all)
        if (ends(t.count_key, "_size")) counts.insert(t.count_key);
    // Checks the opposite direction: a count key in the table that no row claims is reported. Keys
    // such as "top_bangzhu_size_android" do not end in "_size" and are not covered by this walk.
    layout().for_each([&](const Value& k, const Value&) {
        if (ends(k.str(), "_size")) {
            EXPECT_TRUE(counts.count(k.str())) << k.str();
        }
    });
}

TEST_F(WholeLayoutTable, KeysThatLookAlikeAndOddValues) {
    // the TAB key of the version-10 block and its twin of the version-12 block
    EXPECT_EQ(num("forging_top_btn_size.w\t"), 90);
    EXPECT_EQ(num("forging_top_btn_size.w"), 90);
    std::vector<std::string> twice;
    for (const Written& w : entries)
        if (w.key.rfind("forging_top_btn_size.w", 0) == 0) twice.push_back(w.key);
    // Compares in the order of writing, so the key with the TAB has to stand before its twin.
    EXPECT_EQ(twice, (std::vector<std::string>{"forging_top_btn_size.w\t", "forging_top_btn_size.w"}));
    // a key of three characters, not the number 1
    EXPECT_EQ(layout().get(Value("[1]")), Value(310));
    // A numeric key and a text key are different keys, so the entry above must not be reachable
    // through the number 1.
    EXPECT_TRUE(layout().get(Value(1)).is_nil());
    // Chinese keys match byte for byte only
    EXPECT_EQ(num("飞鞋"), 40046);
    EXPECT_FALSE(has("飞鞋 "));
    EXPECT_FALSE(has("feishoes "));
    // one price label, its y written "persent"
    EXPECT_TRUE(has("shop.item.present.price.x"));
    EXPECT_TRUE(has("shop.item.persent.price.y"));
    EXPECT_FALSE(has("shop.item.present.price.y"));
    EXPECT_FALSE(has("shop.item.persent.price.x"));
    // four single blanks
    std::vector<std::string> blanks;
    // Compares the source text including its quotes, so a looked-up text that happens to be blank
    // is not counted.
    for (const Written& w : entries)
        if (w.value == "\" \"") blanks.push_back(w.key);
    std::sort(blanks.begin(), blanks.end());
    EXPECT_EQ(blanks, (std::vector<std::string>{"appstore_rechargeVerifyURL", "treasurehunt.lbl4", "ui_horse_base_null",
                                                "ui_horse_base_null.sel"}));
    // ".tag": description pages are negative, the batched use holds 200
    int tags = 0;
    for (const Written& w : entries)
        if (ends(w.key, ".tag")) {
            ++tags;
            const double v = num(w.key);
            // The comparisons bind tighter than the conditional, so the batched key is tested for
            // 200 and any other ".tag" key for a negative value.
            EXPECT_TRUE(w.key == "ItembatchedUsing.tag" ? v == 200 : v < 0) << w.key;
        }
    EXPECT_EQ(tags, 4);
    // case counts
    for (const char* key : {"help_Btn", "help_btn"}) EXPECT_TRUE(has(key)) << key;
    EXPECT_TRUE(has("help_Btn.x"));
    EXPECT_FALSE(has("help_btn.x"));
}

// With no rows in the text table every display text holds its text key, never an empty text.
TEST(WholeLayoutTexts, AMissingTextLeavesItsTextKey) {
    const LayoutWithoutTexts built;
    ASSERT_TRUE(built.layout.is_table());
    // Parses the module text again because this test has no fixture. The text supplies the keys,
    // and the table built without texts supplies the values.
    const std::vector<Written> entries = written_entries(read_file(shipped_content() / "layout" / "layout.tbl"));
    std::size_t texts = 0;
    for (const Written& w : entries) {
        if (w.value.rfind("text.get(", 0) != 0) continue;
        ++texts;
        const std::string looked_up = w.value.substr(10, w.value.size() - 12);
        EXPECT_EQ(built.layout.table()->get(Value(w.key)), Value(looked_up)) << w.key;
        EXPECT_TRUE(built.looked_up.count(looked_up)) << looked_up;
    }
    // Goes through the stretch left to the implementer as well, which is why it finds one more
    // than the 1191 of the given entries.
    EXPECT_EQ(texts, 1191u + 1u) << "and the depot's button of the treasure hunt";
}

// Start-up and a reload of the shipped content find every text of the table.
TEST(WholeLayoutTexts, StartUpAndReloadFindEveryText) {
    // Uses a layer of its own because it starts and reloads the content. The host's lines are
    // examined after both steps, so a message from either one is caught.
    Layer layer;
    layer.start();
    layer.call("reload_client_data");
    for (const std::string& line : layer.host.lines) EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
    // The global must still hold a table after the reload; an absence of messages alone would not
    // show that.
    EXPECT_TRUE(layer.rt->global("layout").is_table());
}

}  // namespace
}  // namespace gamelayer::testing
