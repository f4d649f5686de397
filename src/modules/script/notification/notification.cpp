// The notification bridge tknotification ("script/notification").
//
// The host's event fan-out hands every event name to on_tk_event. "msg_finish" and "ui_notify" carry
// a request's result code in value_1, which the result table turns into a note; "msg_change" carries
// an operation code, which the operation table turns into a note once the player is in a scene.
// Every note ends at the host's tknotification.addNote(text, type).
//
// The data file keeps tknotification through init_table_safely, so the host's addNote survives a
// reload, and rebuilds attr_type_to_name from the texts; this part sets on_tk_event anew on every run
// and never touches addNote.
#include <string>

#include "modules/script/notification/notes.hpp"
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace notes {

Value text_of(Runtime& rt, std::string_view key) { return text(rt, key); }

std::optional<std::string> row_name(Runtime& rt, std::string_view table, const Value& id) {
    return text_form(field(rt.global(table), {id, Value("name")}));
}

namespace {

constexpr std::string_view kInvalidType = "tknotification.on_tk_event, msg_change, invalid noteType. opcode = ";

Value or_default(Value v, Value fallback) { return v.is_nil() ? fallback : v; }

// The note wrapper: a missing type becomes NORMAL, a missing text is no note.
void show(Runtime& rt, const Note& n) {
    if (n.text.is_nil()) return;
    const Value type = n.type.is_nil() ? Value(static_cast<int>(NORMAL)) : n.type;
    rt.call("tknotification.addNote", {n.text, type});
}

// A code as a note shows it: numbers in the number form, texts as they are.
std::string code_text(const Value& code) {
    if (code.is_number()) return number_text(code.number());
    return plain_text(code);
}

void on_result(Runtime& rt, const ResultTable& results, const Value& event) {
    const Value code = event_record::get(rt, event, "value_1");
    if (code.is_nil()) return;
    if (const ResultHandler* handler = find_handler(results, code)) {
        const Value source = or_default(event_record::get(rt, event, "source"), Value(""));
        const Value target = or_default(event_record::get(rt, event, "target"), Value(""));
        show(rt, (*handler)(rt, source, target));
        return;
    }
    const Value head = text_of(rt, "notification_bottom_51");
    show(rt, note(Value(plain_text(head) + code_text(code)), NORMAL));
}

void on_operation(Runtime& rt, const OperationTable& operations, const Value& event) {
    const Values in_scene = rt.call("gdtolvik.get_data", {Value("scene"), Value("has_enter_scene")});
    if (!(arg(in_scene, 0).is_number() && arg(in_scene, 0).number() == 1)) return;
    const Value code = event_record::get(rt, event, "value_1");
    if (code.is_nil()) return;
    const OperationHandler* handler = find_handler(operations, code);
    if (!handler) return;
    const Value source = or_default(event_record::get(rt, event, "source"), Value(""));
    const Value target = or_default(event_record::get(rt, event, "target"), Value(""));
    std::array<Value, 4> data;
    static constexpr std::string_view kData[] = {"value_2", "value_3", "value_4", "value_5"};
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = or_default(event_record::get(rt, event, kData[i]), Value(0));
    const Note n = (*handler)(rt, source, target, data);
    // Unlike a result, an operation note without a positive type is not shown.
    if (n.type.is_number() && n.type.number() > 0) {
        show(rt, n);
        return;
    }
    rt.log_error({Value(std::string(kInvalidType) + code_text(code))});
}

}  // namespace

NativeFn make_on_tk_event(const ResultTable& results, const OperationTable& operations) {
    return [&results, &operations](Runtime& rt, const Values& a) -> Values {
        const Value& event = arg(a, 0);
        const std::string_view name = event.is_text() ? event.text() : std::string_view();
        if (name == "msg_finish" || name == "ui_notify")
            on_result(rt, results, event);
        else if (name == "msg_change")
            on_operation(rt, operations, event);
        return {};
    };
}

}  // namespace notes

void notification(Runtime& rt) {
    Table& bridge = rt.global_table("tknotification");
    define_member(bridge, "tknotification", "on_tk_event",
                  notes::make_on_tk_event(notes::result_table(), notes::operation_table()));
}

}  // namespace gamelayer::native
