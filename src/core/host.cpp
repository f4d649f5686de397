// Places the host's services in the registry under the names the layer calls.
#include "gamelayer/host.hpp"

namespace gamelayer {

// Finds or makes the table for each part of a dotted name, starting from the globals, and puts a
// native function under the last part. install sends the host's services through this, filling the
// place of an absent one with a function that throws when called. It then protects the root names.
// The placed functions hold copies of the callables, so they do not refer back to the HostServices
// given to install.
void place(Runtime& rt, std::string_view dotted_name, NativeFn fn) {
    Table* container = &rt.globals();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = dotted_name.find('.', start);
        const std::string_view part = dotted_name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part comes from an empty name, a dot at either end or two dots in a row. Tables
        // made for earlier parts stay behind: "a..b" has made "a" before it throws.
        if (part.empty()) throw Error("place: invalid name \"" + std::string(dotted_name) + "\"");
        if (dot == std::string_view::npos) {
            container->set(Value(part), Value(make_function(std::string(dotted_name), std::move(fn))));
            return;
        }
        Value next = container->get(part);
        // Anything at this name that is not a table gives way to a new one, since the next part
        // needs a container.
        if (!next.is_table()) {
            next = Value(Table::make());
            container->set(Value(part), next);
        }
        container = next.table();
        start = dot + 1;
    }
}

namespace {

// Defers the failure to the first call, so a host may leave out services that its modules do not
// use.
NativeFn missing(std::string name) {
    return [name = std::move(name)](Runtime&, const Values&) -> Values {
        throw Error("host service " + name + " is not provided");
    };
}

template <class F, class Wrap>
void place_service(Runtime& rt, const char* name, const F& service, Wrap wrap) {
    if (service)
        place(rt, name, wrap(service));
    else
        place(rt, name, missing(name));
}

}  // namespace

void install(Runtime& rt, const HostServices& s) {
    place_service(rt, "log.info", s.log_info, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values& a) -> Values { f(a); return {}; };
    });
    place_service(rt, "log.error", s.log_error, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values& a) -> Values { f(a); return {}; };
    });
    place_service(rt, "tknotification.addNote", s.add_note, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values& a) -> Values { f(arg(a, 0), arg(a, 1)); return {}; };
    });
    place_service(rt, "TKEvtDispatcher.dispatcher", s.dispatch, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values& a) -> Values { f(arg(a, 0)); return {}; };
    });
    place_service(rt, "TKMsgHandler.send", s.send, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values& a) -> Values { f(a); return {}; };
    });
    place_service(rt, "index_forbidden", s.index_forbidden, [](auto f) -> NativeFn {
        return [f](Runtime&, const Values&) -> Values { f(); return {}; };
    });
    if (s.console) {
        rt.set_console(s.console);
    } else {
        rt.set_console([](std::string_view) { throw Error("host service console is not provided"); });
    }
    for (const auto& [name, fn] : s.extra) place(rt, name, fn);
    // Module texts may not replace a service (log.error = text.get would make a missing text log
    // itself without end).
    for (const char* root : {"log", "tknotification", "TKEvtDispatcher", "TKMsgHandler", "index_forbidden"}) rt.protect(root);
    // Only the first part is protected: "a.b.c" gives "a", and a name without a dot is taken
    // whole, as find then returns npos.
    for (const auto& entry : s.extra) rt.protect(std::string_view(entry.first).substr(0, entry.first.find('.')));
}

}  // namespace gamelayer
