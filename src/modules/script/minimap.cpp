// The mini-map feed of "script/minimap": hands the host's map panels the list of maps, the buttons of
// the world map, every portal of every map and the NPCs standing on one map, one setter call per
// record, synchronously.
//
// The functions live in the module table minimap, where the host also places its setters setMapInfo,
// setMapIcon, setMapPortal and setNPCInfo; each call reaches them through that table. gdMaps,
// gdWorldMap and gdNPC are looked up by name at each call, so the next call after a content reload
// reads the new tables. Where no order is fixed the walks go in ascending key order too.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kModule = "minimap";

using Entries = std::vector<std::pair<Value, Value>>;

// Every key of the table with its value, in ascending key order (a snapshot).
Entries ordered_entries(const Value& t) {
    Entries out;
    if (const Table* table = t.table()) {
        out.reserve(table->size());
        table->for_each([&](const Value& k, const Value& v) { out.emplace_back(k, v); });
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return key_less(a.first, b.first); });
    }
    return out;
}

// ordered_pairs(table): a walking function that gives the next key and value of the snapshot on each
// call and no result after the last. A value that is not a table gives a walk over nothing.
Values ordered_pairs(Runtime&, const Values& a) {
    auto entries = std::make_shared<Entries>(ordered_entries(arg(a, 0)));
    auto next = std::make_shared<std::size_t>(0);
    NativeFn walk = [entries, next](Runtime&, const Values&) -> Values {
        if (*next >= entries->size()) return {};
        const auto& [k, v] = (*entries)[(*next)++];
        return {k, v};
    };
    return {Value(make_function("minimap.ordered_pairs walker", std::move(walk)))};
}

// getMapList(): setMapInfo(map id, name, resource) for every map of gdMaps in ascending map id.
Values getMapList(Runtime& rt, const Values&) {
    for (const auto& [id, map] : ordered_entries(rt.global("gdMaps"))) {
        if (!map.is_table()) continue;
        rt.call("minimap.setMapInfo", {id, field(map, "name"), field(map, "resource")});
    }
    return {};
}

// getMapIconList(): setMapIcon(map id, name, btn, x, y) for every button of gdWorldMap in ascending map id.
Values getMapIconList(Runtime& rt, const Values&) {
    for (const auto& [id, button] : ordered_entries(rt.global("gdWorldMap"))) {
        if (!button.is_table()) continue;
        rt.call("minimap.setMapIcon",
                {id, field(button, "name"), field(button, "btn"), field(button, "x"), field(button, "y")});
    }
    return {};
}

// getMapPortals(): setMapPortal(position, source map, target map, srcx, srcy, tgtx, tgty, target
// map's name) for every portal of every map of gdMaps.
Values getMapPortals(Runtime& rt, const Values&) {
    const Value maps = rt.global("gdMaps");
    for (const auto& [id, map] : ordered_entries(maps)) {
        const Value portals = field(map, "portals");
        if (!portals.is_table()) continue;
        for (const auto& [position, portal] : ordered_entries(portals)) {
            if (!portal.is_table()) continue;
            const Value target = field(portal, "id");
            rt.call("minimap.setMapPortal",
                    {position, id, target, field(portal, "srcx"), field(portal, "srcy"), field(portal, "tgtx"),
                     field(portal, "tgty"), field(maps, {target, Value("name")})});
        }
    }
    return {};
}

// getNPCList(map id): setNPCInfo(NPC id, NPC name, posx, posy) for every placement of the map's npcs,
// in the list's order.
Values getNPCList(Runtime& rt, const Values& a) {
    const Value npcs = field(rt.global("gdMaps"), {arg(a, 0), Value("npcs")});
    const Table* list = npcs.table();
    if (!list) return {};
    const std::size_t n = list->length();
    for (std::size_t i = 1; i <= n; ++i) {
        const Value placement = list->get(static_cast<double>(i));
        if (!placement.is_table()) continue;
        const Value id = field(placement, "id");
        rt.call("minimap.setNPCInfo", {id, field(rt.global("gdNPC"), {id, Value("name")}), field(placement, "posx"),
                                       field(placement, "posy")});
    }
    return {};
}

constexpr FunctionRow kFunctions[] = {
    {"ordered_pairs", ordered_pairs},
    {"getMapList", getMapList},
    {"getMapIconList", getMapIconList},
    {"getMapPortals", getMapPortals},
    {"getNPCList", getNPCList},
};

}  // namespace

void minimap(Runtime& rt) { register_members(rt, kModule, kFunctions); }

}  // namespace gamelayer::native
