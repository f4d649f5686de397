// The table walkers of "script/parse_prop": generic accessors with which the host reads content
// tables by their global names (a value at the end of a path of keys, the size of a sub-table, fields
// of the n-th entry of a list, searches through the maps' spawn and NPC lists, portals, merges, NPC
// function captions, the spider bands, the nearest spawn point) and a feed of every key of a table.
//
// The functions live in the module table parse_prop, where the host also places its setters setId
// and setIdEnd; startSetId reaches them through that table on every call. Every walker looks its
// table up by name at each call, so after a reload it walks the new table. On a miss most walkers
// print the console line "no data" and return their miss values; the walkers keep no state.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kModule = "parse_prop";

// The global table under a name, or nothing when the name names no table.
Value named_table(Runtime& rt, const Value& name) {
    if (!name.is_text()) return Value();
    Value t = rt.global(name.text());
    return t.is_table() ? t : Value();
}

// The value of `t` at `key` as a read by key sees it (a guarded table reports an absent key), or
// nothing when `t` is not a table or the key cannot be a key.
Value at(Runtime& rt, const Value& t, const Value& key) {
    if (!t.is_table() || key.is_nil()) return Value();
    if (key.is_number() && key.number() != key.number()) return Value();
    return rt.index(t, key, kModule);
}

// The present entries of `t` at whole positions from 1 to its largest number key, in ascending order.
// Positions that hold nothing are skipped, so lists with gaps are walked too.
std::vector<Value> positions(const Value& t) {
    std::vector<std::pair<double, Value>> found;
    if (const Table* table = t.table()) {
        table->for_each([&](const Value& k, const Value& v) {
            if (k.is_number() && k.is_integer() && k.number() >= 1 && v.truthy()) found.emplace_back(k.number(), v);
        });
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> out;
    out.reserve(found.size());
    for (auto& [k, v] : found) out.push_back(std::move(v));
    return out;
}

// The entries 1 to the length of a list (none when the value is not a table).
std::vector<Value> entries(const Value& list) {
    std::vector<Value> out;
    if (const Table* t = list.table()) {
        const std::size_t n = t->length();
        out.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) out.push_back(t->get(static_cast<double>(i)));
    }
    return out;
}

// The value reached from the named table (argument 1) through the next `steps` arguments as keys, or
// nothing when the table does not exist or a step finds no present value.
Value follow(Runtime& rt, const Values& a, std::size_t steps) {
    Value cur = named_table(rt, arg(a, 0));
    for (std::size_t i = 1; i <= steps && cur.truthy(); ++i) cur = at(rt, cur, arg(a, i));
    return cur.truthy() ? cur : Value();
}

Values no_data(Runtime& rt, Values result) {
    rt.console("no data");
    return result;
}

Value zero() { return Value(0); }

// get_prop(name, key ...): the value reached by following the keys from the table; the table itself
// without keys; 0 when the table does not exist or a step finds nothing or a non-table with keys left.
Values get_prop(Runtime& rt, const Values& a) {
    Value cur = named_table(rt, arg(a, 0));
    if (cur.is_nil()) return {zero()};
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (!cur.is_table()) return {zero()};
        Value next = at(rt, cur, a[i]);
        if (!next.truthy()) return {zero()};
        cur = std::move(next);
    }
    return {cur};
}

// get_prop_by_key(name, key): the table's value at the key; no result when the table does not exist.
Values get_prop_by_key(Runtime& rt, const Values& a) {
    const Value t = named_table(rt, arg(a, 0));
    if (t.is_nil()) return no_data(rt, {});
    return {at(rt, t, arg(a, 1))};
}

// get_sub_prop(name, id, sub name, sub id, key): table[id][sub name][sub id][key], 0 when not present.
Values get_sub_prop(Runtime& rt, const Values& a) {
    const Value entry = follow(rt, a, 3);
    if (!entry.truthy()) return no_data(rt, {zero()});
    const Value v = at(rt, entry, arg(a, 4));
    return {v.truthy() ? v : zero()};
}

// get_prop_merge(name, id, index, key): table[id][index][key], 0 when not present.
Values get_prop_merge(Runtime& rt, const Values& a) {
    const Value entry = follow(rt, a, 2);
    if (!entry.truthy()) return no_data(rt, {zero()});
    const Value v = at(rt, entry, arg(a, 3));
    return {v.truthy() ? v : zero()};
}

// checkExist(name, id): 1 when the table exists and holds a present value at the id, else 0.
Values checkExist(Runtime& rt, const Values& a) {
    const Value t = named_table(rt, arg(a, 0));
    if (t.is_nil()) return {zero()};
    return {Value(at(rt, t, arg(a, 1)).truthy() ? 1 : 0)};
}

// get_prop_size(name, key ...): follows the keys as far as they lead and counts the present entries
// of the table reached (0 when the walk ends on a value that is not a table).
Values get_prop_size(Runtime& rt, const Values& a) {
    Value cur = named_table(rt, arg(a, 0));
    if (cur.is_nil()) return {zero()};
    for (std::size_t i = 1; i < a.size(); ++i) {
        Value next = at(rt, cur, a[i]);
        if (!next.truthy()) break;
        cur = std::move(next);
    }
    rt.console("get_prop_end:");
    const Table* t = cur.table();
    if (!t) return {zero()};
    std::size_t n = 0;
    t->for_each([&](const Value&, const Value& v) {
        if (v.truthy()) ++n;
    });
    return {Value(static_cast<double>(n))};
}

// get_prop_subprop(name, id, sub name, index, key 1, key 2): two fields of table[id][sub name][index].
Values get_prop_subprop(Runtime& rt, const Values& a) {
    const Value entry = follow(rt, a, 3);
    if (!entry.truthy()) return no_data(rt, {zero(), zero()});
    return {at(rt, entry, arg(a, 4)), at(rt, entry, arg(a, 5))};
}

// get_prop_pet(name, id, sub name, key): table[id][sub name][key]; a miss gives two zeros.
Values get_prop_pet(Runtime& rt, const Values& a) {
    const Value sub = follow(rt, a, 2);
    if (!sub.truthy()) return no_data(rt, {zero(), zero()});
    return {at(rt, sub, arg(a, 3))};
}

// get_prop_tips(name, id, sub name, index, key): table[id][sub name][index][key].
Values get_prop_tips(Runtime& rt, const Values& a) {
    const Value entry = follow(rt, a, 3);
    if (!entry.truthy()) return no_data(rt, {zero()});
    return {at(rt, entry, arg(a, 4))};
}

// getProp_merge(name, id, n, key 1, key 2): two fields of entry n of the list table[id], when n is a
// whole number from 1 to the list's length.
Values getProp_merge(Runtime& rt, const Values& a) {
    const Value list = follow(rt, a, 1);
    const Value& n = arg(a, 2);
    if (const Table* t = list.table(); t && n.is_integer() && n.number() >= 1 &&
                                       n.number() <= static_cast<double>(t->length())) {
        const Value entry = t->get(n);
        if (entry.truthy()) return {at(rt, entry, arg(a, 3)), at(rt, entry, arg(a, 4))};
    }
    return no_data(rt, {zero(), zero()});
}

// get_prop_ItemInfo(name, id, sub name, n, key 1, key 2, key 3): three fields of the n-th present
// entry of table[id][sub name]; an entry without key 1 gives its data twice and key 3.
Values get_prop_ItemInfo(Runtime& rt, const Values& a) {
    const Value sub = follow(rt, a, 2);
    const std::vector<Value> present = positions(sub);
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (Value(static_cast<double>(i + 1)) != arg(a, 3)) continue;
        const Value& entry = present[i];
        const Value first = at(rt, entry, arg(a, 4));
        if (first.truthy()) return {first, at(rt, entry, arg(a, 5)), at(rt, entry, arg(a, 6))};
        const Value data = at(rt, entry, "data");
        return {data, data, at(rt, entry, arg(a, 6))};
    }
    return no_data(rt, {zero(), zero(), zero()});
}

// check_monsterinmap(name, id, list name, member id): 1 when the list holds an entry with that id.
Values check_monsterinmap(Runtime& rt, const Values& a) {
    const Value list = follow(rt, a, 2);
    for (const Value& entry : entries(list))
        if (at(rt, entry, "id") == arg(a, 3)) return {Value(1)};
    return {zero()};
}

// The first entry with the member id in the lists `list_name` of the records over positions 1 to the
// table's largest number key; the record and the entry, or nothing.
std::optional<std::pair<Value, Value>> find_member(Runtime& rt, const Value& table, const Value& member,
                                                   const Value& list_name) {
    for (const Value& record : positions(table)) {
        const Value list = at(rt, record, list_name);
        if (!list.truthy()) continue;
        for (const Value& entry : entries(list))
            if (at(rt, entry, "id") == member) return std::make_pair(record, entry);
    }
    return std::nullopt;
}

// getProp_GhostMapID(name, member id, list name): the id of the first record whose list holds the member.
Values getProp_GhostMapID(Runtime& rt, const Values& a) {
    if (auto hit = find_member(rt, named_table(rt, arg(a, 0)), arg(a, 1), arg(a, 2)))
        return {at(rt, hit->first, "id")};
    return no_data(rt, {zero()});
}

// getProp_Ghostpos(name, map id, member id, list name): posx and posy of the first entry with the
// member id, in the map's list or, with map id 0, in every record's list.
Values getProp_Ghostpos(Runtime& rt, const Values& a) {
    const Value t = named_table(rt, arg(a, 0));
    const Value& map = arg(a, 1);
    const Value& member = arg(a, 2);
    if (map == Value(0)) {
        if (auto hit = find_member(rt, t, member, arg(a, 3)))
            return {at(rt, hit->second, "posx"), at(rt, hit->second, "posy")};
        return no_data(rt, {zero(), zero()});
    }
    const Value record = at(rt, t, map);
    const Value list = record.truthy() ? at(rt, record, arg(a, 3)) : Value();
    for (const Value& entry : entries(list))
        if (at(rt, entry, "id") == member) return {at(rt, entry, "posx"), at(rt, entry, "posy")};
    return no_data(rt, {zero(), zero()});
}

// The portals of a map as the portal walkers see them: the record (nothing when the table does not
// exist or holds no such map) and its present portals (nothing when it has no portals).
struct MapPortals {
    bool table = false;
    Value record;
    std::optional<std::vector<Value>> portals;
};

MapPortals map_portals(Runtime& rt, const Values& a) {
    MapPortals m;
    const Value t = named_table(rt, arg(a, 0));
    if (t.is_nil()) return m;
    m.table = true;
    m.record = at(rt, t, arg(a, 1));
    if (!m.record.truthy()) return m;
    const Value portals = at(rt, m.record, "portals");
    if (portals.truthy()) m.portals = positions(portals);
    return m;
}

// A miss of the portal walkers: the error lines that apply (the portals line only for a map that
// exists), then "no data".
Values portal_miss(Runtime& rt, const MapPortals& m, std::string_view portals_line, std::string_view unit_line,
                   Values result) {
    if (m.table) {
        if (m.record.truthy()) rt.log_error({Value(portals_line)});
        rt.log_error({Value(unit_line)});
    }
    return no_data(rt, std::move(result));
}

// getProp_MapConnCount(name, map id): the number of present portals of the map.
Values getProp_MapConnCount(Runtime& rt, const Values& a) {
    const MapPortals m = map_portals(rt, a);
    if (m.portals) return {Value(static_cast<double>(m.portals->size()))};
    return portal_miss(rt, m, "no portals count", "no unit count", {zero()});
}

// getProp_Map(name, map id, n): id, srcx, srcy, tgtx and tgty of the n-th present portal of the map.
Values getProp_Map(Runtime& rt, const Values& a) {
    const MapPortals m = map_portals(rt, a);
    if (m.portals) {
        for (std::size_t i = 0; i < m.portals->size(); ++i) {
            if (Value(static_cast<double>(i + 1)) != arg(a, 2)) continue;
            const Value& p = (*m.portals)[i];
            return {at(rt, p, "id"), at(rt, p, "srcx"), at(rt, p, "srcy"), at(rt, p, "tgtx"), at(rt, p, "tgty")};
        }
    }
    // A map whose portals hold fewer than n counts as one without portals.
    return portal_miss(rt, m, "no portals data", "no unit data", {zero(), zero(), zero(), zero(), zero()});
}

// getProp_mergefindtgt(type table, type id, recipe table, material id): the first product of the
// type whose recipe takes the material (a material id of 0 never matches); 0 without one.
Values getProp_mergefindtgt(Runtime& rt, const Values& a) {
    const Value types = follow(rt, a, 1);
    const Value recipes = named_table(rt, arg(a, 2));
    const Value& material = arg(a, 3);
    for (const Value& entry : entries(types)) {
        const Value product = at(rt, entry, "sid");
        const Value recipe = at(rt, recipes, product);
        for (const Value& part : entries(recipe)) {
            const Value id = at(rt, part, "id");
            if (id != Value(0) && id == material) return {product};
        }
    }
    return {zero()};
}

// getProp_mergefindsrc(type table, type id, material id): whether the type's list names the material.
Values getProp_mergefindsrc(Runtime& rt, const Values& a) {
    const Value list = follow(rt, a, 1);
    for (const Value& entry : entries(list))
        if (at(rt, entry, "sid") == arg(a, 2)) return {Value(true)};
    return {Value(false)};
}

// getProp_NPCfunc(name, NPC id, list name, function kind, function number): the caption of the first
// function with that number and kind. A list of length 0 is scanned over positions 1 to 20.
Values getProp_NPCfunc(Runtime& rt, const Values& a) {
    constexpr std::size_t kFallbackPositions = 20;
    const Value list = follow(rt, a, 2);
    const Table* t = list.table();
    if (!t) return {zero()};
    std::size_t n = t->length();
    if (n == 0) n = kFallbackPositions;
    for (std::size_t i = 1; i <= n; ++i) {
        const Value entry = t->get(static_cast<double>(i));
        if (!entry.truthy()) continue;
        if (at(rt, entry, "nfunc") == arg(a, 4) && at(rt, entry, "ntype") == arg(a, 3))
            return {at(rt, entry, "caption")};
    }
    return {zero()};
}

// A number field of a record, or 0 when it holds no number.
double number_field(Runtime& rt, const Value& record, const char* key) {
    const Value v = at(rt, record, key);
    return v.is_number() ? v.number() : 0;
}

// get_prop_spider(item id): the reqcnt of the spider band of the item's level, from gdSpiderParts for
// an item in no suit and from gdSpiderPackages for a suit piece.
Values get_prop_spider(Runtime& rt, const Values& a) {
    const Value item = at(rt, rt.global("gdItems"), arg(a, 0));
    double level = 0;
    double suite = 0;
    if (item.truthy()) {
        level = number_field(rt, item, "req_level");
        suite = number_field(rt, item, "suite_id");
    }
    const Value bands = rt.global(suite == 0 ? "gdSpiderParts" : "gdSpiderPackages");
    const std::size_t count = bands.is_table() ? bands.table()->length() : 0;
    if (count < 1) {
        rt.log_error({Value("allcnt = "), Value(static_cast<double>(count))});
        return {zero()};
    }
    for (const Value& band : entries(bands)) {
        const Value lo = at(rt, band, "minlvl");
        const Value hi = at(rt, band, "maxlvl");
        if (lo.is_number() && hi.is_number() && lo.number() <= level && level <= hi.number())
            return {at(rt, band, "reqcnt")};
    }
    return {zero()};
}

// getprop_getnearestPos(name, id, map id, number): posx and posy of the entry of table[id] on the map
// whose measure, the number minus its squared radius, has the smallest square; the first entry wins
// ties. Entries whose measure is no number are passed over.
Values getprop_getnearestPos(Runtime& rt, const Values& a) {
    const Value list = follow(rt, a, 1);
    const std::optional<double> number = to_number(arg(a, 3));
    const Value* best = nullptr;
    double best_square = 0;
    const std::vector<Value> all = entries(list);
    for (const Value& entry : all) {
        if (at(rt, entry, "id") != arg(a, 2)) continue;
        const std::optional<double> x = to_number(at(rt, entry, "posx"));
        const std::optional<double> y = to_number(at(rt, entry, "posy"));
        if (!number || !x || !y) continue;
        const double measure = *number - (*x * *x + *y * *y);
        const double square = measure * measure;
        if (!best || square < best_square) {
            best = &entry;
            best_square = square;
        }
    }
    if (!best) return no_data(rt, {zero(), zero()});
    return {at(rt, *best, "posx"), at(rt, *best, "posy")};
}

// startSetId(name): hands every key of the table to the host's parse_prop.setId, in ascending key
// order, then calls parse_prop.setIdEnd once (only that when the table does not exist).
Values startSetId(Runtime& rt, const Values& a) {
    const Value t = named_table(rt, arg(a, 0));
    if (const Table* table = t.table()) {
        for (const Value& key : table->sorted_keys()) rt.call("parse_prop.setId", {key});
    }
    rt.call("parse_prop.setIdEnd", {});
    return {};
}

constexpr FunctionRow kFunctions[] = {
    {"get_prop", get_prop},
    {"get_prop_by_key", get_prop_by_key},
    {"get_sub_prop", get_sub_prop},
    {"get_prop_merge", get_prop_merge},
    {"checkExist", checkExist},
    {"get_prop_size", get_prop_size},
    {"get_prop_subprop", get_prop_subprop},
    {"get_prop_pet", get_prop_pet},
    {"get_prop_tips", get_prop_tips},
    {"getProp_merge", getProp_merge},
    {"get_prop_ItemInfo", get_prop_ItemInfo},
    {"check_monsterinmap", check_monsterinmap},
    {"getProp_GhostMapID", getProp_GhostMapID},
    {"getProp_Ghostpos", getProp_Ghostpos},
    {"getProp_MapConnCount", getProp_MapConnCount},
    {"getProp_Map", getProp_Map},
    {"getProp_mergefindtgt", getProp_mergefindtgt},
    {"getProp_mergefindsrc", getProp_mergefindsrc},
    {"getProp_NPCfunc", getProp_NPCfunc},
    {"get_prop_spider", get_prop_spider},
    {"getprop_getnearestPos", getprop_getnearestPos},
    {"startSetId", startSetId},
};

}  // namespace

void parse_prop(Runtime& rt) { register_members(rt, kModule, kFunctions); }

}  // namespace gamelayer::native
