// The area checks of "data/area_checker": five functions over the polygon areas of `gdAreaToMap`.
// The areas are read by global name on every call, so the first call after a reload sees the new
// table. This file is compiled without floating-point contraction: the crossing test below must give
// the same answer for points on slanting edges with every compiler.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// The record of an area id, or null when the areas table or the record is missing.
Table* area_record(Runtime& rt, const Value& id) {
    if (id.is_nil()) return nullptr;
    if (id.is_number() && std::isnan(id.number())) return nullptr;
    const Value areas = rt.global("gdAreaToMap");
    if (!areas.is_table()) return nullptr;
    return areas.table()->get(id).table();
}

// The vertex list of an area, or null when it has none.
Table* vertices(Table& area) { return area.get("point").table(); }

struct Vertex {
    double x;
    double y;
};

// The vertices in list order; nothing when one of them is not a pair of numbers.
std::optional<std::vector<Vertex>> read_vertices(Table& area) {
    std::vector<Vertex> out;
    Table* points = vertices(area);
    if (!points) return out;
    const std::size_t n = points->length();
    out.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) {
        Table* p = points->get(static_cast<double>(i)).table();
        if (!p) return std::nullopt;
        const Value x = p->get("x"), y = p->get("y");
        if (!x.is_number() || !y.is_number()) return std::nullopt;
        out.push_back({x.number(), y.number()});
    }
    return out;
}

Values get_area_cnt(Runtime& rt, const Values&) {
    const Value areas = rt.global("gdAreaToMap");
    if (!areas.is_table()) return {Value(0)};
    return {Value(static_cast<double>(areas.table()->length()))};
}

Values get_point_cnt(Runtime& rt, const Values& args) {
    Table* area = area_record(rt, arg(args, 0));
    if (!area) {
        rt.console("Area Checker Unknow id = " + plain_text(arg(args, 0)));
        return {Value(0)};
    }
    Table* points = vertices(*area);
    return {Value(points ? static_cast<double>(points->length()) : 0.0)};
}

Values get_point(Runtime& rt, const Values& args) {
    Table* area = area_record(rt, arg(args, 0));
    if (!area) return {};
    Table* points = vertices(*area);
    const Value& n = arg(args, 1);
    if (!points || !n.is_integer() || n.number() < 1 || n.number() > static_cast<double>(points->length())) return {};
    Table* p = points->get(n).table();
    if (!p) return {};
    return {p->get("x"), p->get("y")};
}

Values get_type(Runtime& rt, const Values& args) {
    Table* area = area_record(rt, arg(args, 0));
    if (!area) return {};
    return {area->get("type")};
}

// Crossing count along the ray from (x, y) towards growing x. Each edge A-B counts when y lies
// above its lower end and at or below its upper end and the position is at or left of the edge.
bool inside(const std::vector<Vertex>& v, double x, double y) {
    bool result = false;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex a = v[i];
        const Vertex b = v[(i + 1) % n];
        if (a.x == x && a.y == y) return true;
        const double low = a.y < b.y ? a.y : b.y;
        const double high = a.y < b.y ? b.y : a.y;
        if (!(low < y && y <= high)) continue;
        bool counts;
        if (a.x != b.x) {
            // Kept in exactly this form: a point on a slanting edge falls where this arithmetic puts it.
            const double k = (b.y - a.y) / (b.x - a.x);
            const double c = (b.y * a.x - b.x * a.y) / (a.x - b.x);
            const double edge_x = (y - c) / k;
            counts = x <= edge_x;
        } else {
            counts = x <= a.x;
        }
        if (counts) result = !result;
    }
    return result;
}

Values is_in_area(Runtime& rt, const Values& args) {
    Table* area = area_record(rt, arg(args, 0));
    const Value& x = arg(args, 1);
    const Value& y = arg(args, 2);
    if (!area || !x.is_number() || !y.is_number()) return {Value(false)};
    const auto v = read_vertices(*area);
    if (!v) return {Value(false)};
    return {Value(inside(*v, x.number(), y.number()))};
}

constexpr FunctionRow kFunctions[] = {
    {"getAreaCnt", get_area_cnt},
    {"getPointCnt", get_point_cnt},
    {"getPoint", get_point},
    {"getType", get_type},
    {"isinArea", is_in_area},
};

}  // namespace

void area_checker(Runtime& rt) {
    // The data file's guard made the table; it is kept across reloads and gets new functions.
    register_members(rt, "AreaChecker", kFunctions);
}

}  // namespace gamelayer::native
