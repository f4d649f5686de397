// What the guide's tests share (see guide_fixture.hpp).
#include "guide_fixture.hpp"

#include <stdexcept>

namespace guide_test {

namespace {

// Position ties these keys to a field list: event() writes its fields in this order and
// expect_raised() reads them back in it, so index 2 is value_1 in a Step as well as in a Raised.
constexpr const char* kFields[] = {"source", "target", "value_1", "value_2", "value_3", "value_4", "value_5"};

// A missing table gives an empty record, so it compares equal to a cleared guide. The map sorts
// its keys, which keeps the texts made from it independent of the table's own order.
Record record_of(const TableRef& t) {
    Record r;
    if (t) t->for_each([&](const Value& k, const Value& v) { r[plain_text(k)] = v; });
    return r;
}

std::string line_of(const std::string& name, const Values& fields, const Record& guide) {
    std::string s = name;
    for (const Value& v : fields) s += " " + literal_text(v);
    return s + " | " + text_of(guide);
}

}  // namespace

// A misspelled name throws instead of returning a default, so a test can't go on comparing against
// an empty overlay.
const Overlay& fixed(std::string_view name) {
    for (const Overlay& o : kFixed)
        if (o.name == name) return o;
    throw std::logic_error("no fixed overlay " + std::string(name));
}

// Keeps the order of kSteps, where step 1 comes first, so element 0 is the first step.
std::vector<Overlay> steps_of(std::string_view walkthrough) {
    std::vector<Overlay> out;
    for (const Overlay& o : kSteps)
        if (o.name == walkthrough) out.push_back(o);
    return out;
}

std::string note_text(int note) { return "T" + std::to_string(note); }

// value_1 and value_2 are not part of the result; tests that expect a walkthrough's name and step
// add them with operator+.
Record keys_of(const Overlay& o) {
    Record r{{"guide_type", Value(o.type)}};
    if (o.note == 0) return r;
    static constexpr const char* kArea[] = {"function_area_x", "function_area_y", "function_area_w", "function_area_h"};
    static constexpr const char* kArrow[] = {"arrow_direction", "arrow_board_w", "arrow_board_h", "arrow_board_x",
                                             "arrow_board_y"};
    for (std::size_t i = 0; i < 4; ++i) r[kArea[i]] = Value(o.area[i]);
    for (std::size_t i = 0; i < 5; ++i) r[kArrow[i]] = Value(o.arrow[i]);
    r["arrow_note"] = Value(note_text(o.note));
    return r;
}

// On a shared key the right side wins. `a` is taken by value, so the caller's left operand stays
// as it was.
Record operator+(Record a, const Record& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}

Raised shown(const Record& guide) { return {"lgc_guide", {"tkguide", "GuidePanel", "show"}, guide}; }
Raised hidden(const Record& guide) { return {"lgc_guide", {"tkguide", "GuidePanel", "hide"}, guide}; }

// Source and target go in front so that values[0] lines up with value_1 in kFields.
Raised panel(std::string_view source, std::string_view target, Values values, const Record& guide) {
    values.insert(values.begin(), {Value(source), Value(target)});
    return {"ui_open", values, guide};
}

std::string text_of(const Record& r) {
    std::string s = "{";
    for (const auto& [k, v] : r) s += (s.size() > 1 ? ", " : "") + k + "=" + literal_text(v);
    return s + "}";
}

void GuideLayer::start() {
    layer.start();
    ASSERT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors[0][0]);
    const Value texts = layer.get("text_info");
    // Notes 1 to 50 cover every note used in kFixed and kSteps, so the expected arrow_note is
    // known without the shipped wording.
    for (int i = 1; i <= 50; ++i) texts.table()->set(Value("guide_fun_" + std::to_string(i)), Value(note_text(i)));
    // Drops what the start itself recorded, so a test sees just its own events.
    layer.host.clear();
}

void GuideLayer::hero(std::string_view key, const Value& v) { call("gdtolvik.set_data", {"hero", key, v}); }

void GuideLayer::quest(std::string_view list, double id, double line, double state) {
    call("gdtolvik.set_sub_data", {"task", list, id, "line", line});
    call("gdtolvik.set_sub_data", {"task", list, id, "state", state});
}

void GuideLayer::event(std::string_view name, const Values& fields) {
    // The record in slot 1 is reused for each event; without clearing, a field of the previous
    // event would show up in one that doesn't give it.
    call("gdtolvik.clear_sub_data", {"event", name, 1});
    for (std::size_t i = 0; i < fields.size() && i < std::size(kFields); ++i)
        call("gdtolvik.set_sub_data", {"event", name, 1, kFields[i], fields[i]});
    call("gdtolvik.dispatcher_event", {name});
}

Record GuideLayer::guide() const { return record_of(layer.get("gdtolvik.guide").table_ref()); }

void GuideLayer::expect_raised(const std::vector<Raised>& want, const std::string& what) {
    std::vector<std::string> expected, actual;
    for (const Raised& r : want) expected.push_back(line_of(r.name, r.fields, r.guide));
    const std::vector<RecordedEvent>& events = layer.host.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An expected event is read only as far as its expectation goes: shown() gives three
        // fields, so value_2 and later are not compared. An event beyond the expected ones prints
        // all seven, to help find its origin.
        const std::size_t n = i < want.size() ? want[i].fields.size() : std::size(kFields);
        Values fields;
        for (std::size_t f = 0; f < n; ++f) fields.push_back(events[i].record ? events[i].record->get(kFields[f]) : Value());
        actual.push_back(line_of(events[i].name, fields, record_of(events[i].guide)));
    }
    EXPECT_EQ(actual, expected) << what;
    // Reached after a mismatch too, since EXPECT_EQ does not return, so one failure doesn't spill
    // into the next check.
    layer.host.events.clear();
}

void GuideLayer::run(const std::vector<Step>& steps) {
    // Events left over from a test's preparation must not count towards the first step.
    layer.host.events.clear();
    for (const Step& s : steps) {
        event(s.event, s.fields);
        expect_raised(s.raised, s.what);
    }
}

}  // namespace guide_test
