// The console host.
#include "console/console_host.hpp"

#include "modules/shared/support.hpp"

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
    std::string s;
    if (!rt.lookup("gdtolvik.get_sub_data").is_function()) return s;
    for (std::string_view field : native::event_record::kFields) {
        const Value v = native::event_record::get(rt, name, field);
        if (v.is_nil()) continue;
        if (!s.empty()) s += ' ';
        s += field;
        s += '=';
        s += plain_text(v);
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

// The setters a host places in the layer's module tables for the walkers, the mini-map and the pet
// skills: the console host prints each call.
constexpr std::string_view kSetters[] = {
    "parse_prop.setId",     "parse_prop.setIdEnd",  "minimap.setMapInfo",       "minimap.setMapIcon",
    "minimap.setMapPortal", "minimap.setNPCInfo",   "pet_data_fun.addPetSkill",
};

HostServices console_host(Runtime& rt, LineSink sink, ConsoleTally* tally) {
    // Without a tally of the caller's, the services count into one of their own.
    const auto owned = std::make_shared<ConsoleTally>();
    ConsoleTally* const counts = tally ? tally : owned.get();
    const auto out = [sink, owned, counts](LineKind kind, const std::string& line) {
        const auto k = static_cast<std::size_t>(kind);
        ++counts->lines[k];
        if (!counts->muted.test(k)) sink(line);
    };
    HostServices s;
    s.log_info = [out](const Values& a) { out(LineKind::Info, "info: " + join_plain(a, "\t")); };
    s.log_error = [out](const Values& a) { out(LineKind::Error, "error: " + join_plain(a, "\t")); };
    s.add_note = [out](const Value& text, const Value& type) {
        out(LineKind::Note, "note " + plain_text(type) + ": " + plain_text(text));
    };
    s.dispatch = [out, &rt](const Value& name) {
        const std::string fields = describe_event_record(rt, name);
        out(LineKind::Event, "event " + plain_text(name) + ":" + (fields.empty() ? "" : " " + fields));
    };
    s.send = [out](const Values& a) {
        const Value name = a.empty() ? Value() : a.back();
        std::string line = "send " + plain_text(name) + ":";
        for (std::size_t i = 0; i + 1 < a.size(); ++i) line += " " + plain_text(a[i]);
        out(LineKind::Send, line);
    };
    s.index_forbidden = [out]() { out(LineKind::Forbidden, "forbidden"); };
    s.console = [out](std::string_view line) { out(LineKind::Console, "console: " + std::string(line)); };
    // The keeper of activity-configuration patches: the newest text under each id.
    auto patches = std::make_shared<std::map<std::string, std::string>>();
    s.extra.emplace_back("CachePatchCleartext", [out, patches](Runtime&, const Values& a) -> Values {
        const std::string id = plain_text(arg(a, 0));
        std::string text = plain_text(arg(a, 1));
        out(LineKind::Patch, "patch " + id + ": " + number_text(static_cast<double>(text.size())) + " bytes");
        (*patches)[id] = std::move(text);
        return {};
    });
    s.extra.emplace_back("IsDebug", [out](Runtime&, const Values&) -> Values {
        out(LineKind::Debug, "IsDebug: false");
        return {Value(false)};
    });
    for (std::string_view setter : kSetters) {
        s.extra.emplace_back(std::string(setter), [out, name = std::string(setter)](Runtime&, const Values& a) -> Values {
            out(LineKind::Setter, name + ": " + join_plain(a, "\t"));
            return {};
        });
    }
    // The player's items by instance id: the console host holds none, so it answers nothing.
    s.extra.emplace_back("Items.getItemSID", [out](Runtime&, const Values& a) -> Values {
        out(LineKind::Setter, "Items.getItemSID: " + join_plain(a, "\t"));
        return {};
    });
    return s;
}

}  // namespace gamelayer
