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
