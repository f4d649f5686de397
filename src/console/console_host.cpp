// The console host.
#include "console/console_host.hpp"

#include <map>
#include <memory>

namespace gamelayer {

namespace {

std::string join_plain(const Values& args, std::string_view sep) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += sep;
        s += plain_text(args[i]);
    }
    return s;
}

}  // namespace

std::string describe_event_record(Runtime& rt, const Value& name) {
    static const char* const fields[] = {"source", "target", "value_1", "value_2", "value_3", "value_4", "value_5"};
    const Value store = rt.global("gdtolvik");
    std::string s;
    if (!store.is_table()) return s;
    const Value getter = store.table()->get("get_sub_data");
    if (!getter.is_function()) return s;
    for (const char* field : fields) {
        Values r = getter.function()->call(rt, {Value("event"), name, Value(1), Value(field)});
        if (r.empty() || r[0].is_nil()) continue;
        if (!s.empty()) s += ' ';
        s += field;
        s += '=';
        s += plain_text(r[0]);
    }
    return s;
}

void provide_host_tables(Runtime& rt) {
    if (!rt.global("ItemProp").is_table()) rt.set_global("ItemProp", Value(Table::make()));
    // The reasons of a gain that the notes show in the loot area: picked up by the player, by the pet.
    if (!rt.global("Opcode").is_table()) {
        TableRef opcode = Table::make();
        opcode->set(Value("Op_Loot"), Value(kOpLoot));
        opcode->set(Value("Op_pet_pick_up"), Value(kOpPetPickUp));
        rt.set_global("Opcode", Value(opcode));
    }
}

HostServices console_host(Runtime& rt, LineSink out) {
    HostServices s;
    s.log_info = [out](const Values& a) { out("info: " + join_plain(a, "\t")); };
    s.log_error = [out](const Values& a) { out("error: " + join_plain(a, "\t")); };
    s.add_note = [out](const Value& text, const Value& type) { out("note " + plain_text(type) + ": " + plain_text(text)); };
    s.dispatch = [out, &rt](const Value& name) {
        const std::string fields = describe_event_record(rt, name);
        out("event " + plain_text(name) + ":" + (fields.empty() ? "" : " " + fields));
    };
    s.send = [out](const Values& a) {
        const Value name = a.empty() ? Value() : a.back();
        std::string line = "send " + plain_text(name) + ":";
        for (std::size_t i = 0; i + 1 < a.size(); ++i) line += " " + plain_text(a[i]);
        out(line);
    };
    s.index_forbidden = [out]() { out("forbidden"); };
    s.console = [out](std::string_view line) { out("console: " + std::string(line)); };
    // The keeper of activity-configuration patches: the newest text under each id.
    //   patch ID: N bytes      IsDebug: false
    auto patches = std::make_shared<std::map<std::string, std::string>>();
    s.extra.emplace_back("CachePatchCleartext", [out, patches](Runtime&, const Values& a) -> Values {
        const std::string id = plain_text(arg(a, 0));
        std::string text = plain_text(arg(a, 1));
        out("patch " + id + ": " + number_text(static_cast<double>(text.size())) + " bytes");
        (*patches)[id] = std::move(text);
        return {};
    });
    s.extra.emplace_back("IsDebug", [out](Runtime&, const Values&) -> Values {
        out("IsDebug: false");
        return {Value(false)};
    });
    return s;
}

}  // namespace gamelayer
