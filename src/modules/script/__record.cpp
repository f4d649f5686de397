// The message-traffic recorder ("script/__record").
//
// The host reports every network message through record.msgsizerecord(name, size); the counters live
// in the global `msgusingsize`, one record {cnt, size, name} per message name beside the totals
// `_size`, `_cnt` and `_begintime`. record.saveRecord() sums up the period since the last reset,
// starts a new period and returns the report address. Both functions reach the counters and the
// settings through their global names on every call.
#include <cmath>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kCounters = "msgusingsize";
constexpr std::string_view kReportPath = "/vask-gm/test/traffic";

bool is_total_key(std::string_view name) { return name == "_size" || name == "_cnt" || name == "_begintime"; }

// The calendar time in whole seconds.
double now_seconds(Runtime& rt) { return std::floor(rt.now()); }

TableRef fresh_counters(Runtime& rt) {
    TableRef t = Table::make();
    t->set(Value("_size"), Value(0));
    t->set(Value("_cnt"), Value(0));
    t->set(Value("_begintime"), Value(now_seconds(rt)));
    return t;
}

// A query value: letters, digits and -._~ as they are, every other byte as %XX.
void append_query_text(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}

// The report server from the deployment settings; an empty server part (and one error line) when the
// setting is missing.
std::string report_server(Runtime& rt) {
    const Value settings = rt.global("gamelayer_settings");
    const Value server = settings.is_table() ? settings.table()->get("report_server") : Value();
    if (server.is_text()) return server.str();
    rt.log_error({Value("record.saveRecord: the setting gamelayer_settings.report_server is not set")});
    return {};
}

Values msgsizerecord(Runtime& rt, const Values& args) {
    const Value& name = arg(args, 0);
    const Value& size = arg(args, 1);
    if (!name.is_text() || is_total_key(name.text())) {
        rt.log_error({Value("record.msgsizerecord: not a message name:"), name});
        return {};
    }
    if (!size.is_number() || !std::isfinite(size.number())) {
        rt.log_error({Value("record.msgsizerecord: not a message size:"), size, name});
        return {};
    }
    Table& counters = rt.global_table(kCounters);
    const Value entry = counters.get(name);
    if (Table* rec = entry.table()) {
        rec->set(Value("cnt"), Value(rec->get("cnt").number() + 1));
        rec->set(Value("size"), Value(rec->get("size").number() + size.number()));
    } else {
        TableRef fresh = Table::make();
        fresh->set(Value("cnt"), Value(1));
        fresh->set(Value("size"), size);
        fresh->set(Value("name"), name);
        counters.set(name, Value(fresh));
    }
    counters.set(Value("_size"), Value(counters.get("_size").number() + size.number()));
    counters.set(Value("_cnt"), Value(counters.get("_cnt").number() + 1));
    return {};
}

Values save_record(Runtime& rt, const Values&) {
    const double now = now_seconds(rt);
    const Value current = rt.global(kCounters);
    double elapsed = 0, size_all = 0, cnt_all = 0;
    double best_cnt = 0, best_size = 0;
    Value best_cnt_name{std::string_view()}, best_size_name{std::string_view()};
    if (const Table* counters = current.table()) {
        const Value begin = counters->get("_begintime");
        elapsed = begin.is_number() ? now - begin.number() : 0;
        size_all = counters->get("_size").number();
        cnt_all = counters->get("_cnt").number();
        for (const Value& key : counters->keys()) {
            rt.console(plain_text(key));
            const Table* rec = counters->get(key).table();
            if (!rec) continue;
            const double cnt = rec->get("cnt").number();
            const double size = rec->get("size").number();
            if (cnt > best_cnt) {
                best_cnt = cnt;
                best_cnt_name = key;
            }
            if (size > best_size) {
                best_size = size;
                best_size_name = key;
            }
        }
    }
    rt.set_global(kCounters, Value(fresh_counters(rt)));

    std::string url = report_server(rt);
    url += kReportPath;
    url += "?recordtime=";
    append_number(url, elapsed);
    url += "&sizeall=";
    append_number(url, size_all);
    url += "&cntall=";
    append_number(url, cnt_all);
    url += "&maxsizemsgname=";
    append_query_text(url, plain_text(best_size_name));
    url += "&size=";
    append_number(url, best_size);
    url += "&maxcntmsgname=";
    append_query_text(url, plain_text(best_cnt_name));
    url += "&cnt=";
    append_number(url, best_cnt);
    return {Value(url)};
}

}  // namespace

void traffic_recorder(Runtime& rt) {
    static constexpr FunctionRow kFunctions[] = {{"msgsizerecord", msgsizerecord}, {"saveRecord", save_record}};
    TableRef record = Table::make();
    register_members(*record, "record", kFunctions);
    rt.set_global("record", Value(record));
    rt.set_global(kCounters, Value(fresh_counters(rt)));
}

}  // namespace gamelayer::native
