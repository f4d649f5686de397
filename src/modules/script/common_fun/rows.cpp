// Content rows by id (see rows.hpp).
#include "modules/script/common_fun/rows.hpp"

#include <cmath>

namespace gamelayer::native::rows {

Value find(Runtime& rt, std::string_view table, const Value& id) {
    // No conversion takes place: the text "12" finds nothing even where row 12 exists. NaN passes
    // is_number but equals no key, so it is turned away before the lookup.
    if (!id.is_number() || std::isnan(id.number())) return Value();
    // The global is read again at each call, so a table replaced between two calls is seen by the
    // next one.
    const Value rows = rt.global(table);
    if (!rows.is_table()) return Value();
    return rows.table()->get(id);
}

void log_miss(Runtime& rt, std::string_view message, const Value& id) { rt.log_error({Value(message), id}); }

// A wrong kind of id, a missing table and an absent row all reach this point as nothing and log
// the same line; the caller still gets nothing back.
Value find_logged(Runtime& rt, std::string_view table, const Value& id, std::string_view message) {
    Value row = find(rt, table, id);
    if (row.is_nil()) log_miss(rt, message, id);
    return row;
}

Value item(Runtime& rt, const Value& id) { return find_logged(rt, "gdItems", id, "cb_get_item_data, unknown sid:"); }

Value pet(Runtime& rt, const Value& id) { return find_logged(rt, "gdPets", id, "cb_get_pet_data, unknown petid:"); }

Value monster(Runtime& rt, const Value& id) {
    return find_logged(rt, "gdMonsters", id, "cb_get_monster_data, unknown mid:");
}

// A missing row of skill 6020 writes no line.
Value skill(Runtime& rt, const Value& id) {
    Value row = find(rt, "gdSkills", id);
    if (row.is_nil() && !is_number(id, 6020))
        log_miss(rt, "cb_get_skill_data, unknown skillID:", id);
    return row;
}

Value gene(Runtime& rt, const Value& id) { return find_logged(rt, "gdGenes", id, "g_get_gene_data, unknown geneID:"); }

Value npc(Runtime& rt, const Value& id) { return find_logged(rt, "gdNPC", id, "cb_get_npc_data, unknown nid:"); }

Value quest(Runtime& rt, const Value& id) { return find_logged(rt, "gdQuests", id, "cb_get_quest_data, unknown qid:"); }

// Only nothing takes the fallback; a stored 0, "" or false is returned as it is.
Value field_or(const Value& row, std::string_view key, const Value& fallback) {
    Value v = field(row, Value(key));
    return v.is_nil() ? fallback : v;
}

// Works both ways: with n = 3, two results gain one nothing at the end, while five lose their last
// two.
Values pad(Values results, std::size_t n) {
    results.resize(n);
    return results;
}

// A numeric text such as "5" also gives 0, but NaN is a number and passes through.
double number_or_zero(const Value& v) { return v.is_number() ? v.number() : 0.0; }

}  // namespace gamelayer::native::rows
