// Content rows by id, as the host's queries find them: the row lookup with its miss line, the record
// getter of each family (item, pet, monster, skill, gene, NPC, quest), fields with their defaults, and
// answers of a fixed number of results. Shared by the query functions of "script/common_fun" and the
// modules that answer the host from the same rows.
//
// Every table is read by its global name at the moment of the call, so the first call after a
// reload sees the new rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::rows {

// The row of the global content table `table` under `id`, or nothing. Only an id of the kind the
// keys have finds a row: the content tables are keyed by numbers, so an id held as a text ("10007"),
// a boolean, a table or nothing finds none. A number is used as it is, never rounded: 1.5 finds
// nothing. A global that is not a table holds no rows.
Value find(Runtime& rt, std::string_view table, const Value& id);

// The line of a record getter that misses its row: log.error with two values, the message (which
// names the getter and the kind of id) and the id as received.
void log_miss(Runtime& rt, std::string_view message, const Value& id);

// find(), with the miss line when there is no row.
Value find_logged(Runtime& rt, std::string_view table, const Value& id, std::string_view message);

// The record getters of the families. Each returns the row or nothing and logs a miss once.
Value item(Runtime& rt, const Value& id);     // gdItems,    "cb_get_item_data, unknown sid:"
Value pet(Runtime& rt, const Value& id);      // gdPets,     "cb_get_pet_data, unknown petid:"
Value monster(Runtime& rt, const Value& id);  // gdMonsters, "cb_get_monster_data, unknown mid:"
Value skill(Runtime& rt, const Value& id);    // gdSkills,   "cb_get_skill_data, unknown skillID:" (not for 6020)
Value gene(Runtime& rt, const Value& id);     // gdGenes,    "g_get_gene_data, unknown geneID:"
Value npc(Runtime& rt, const Value& id);      // gdNPC,      "cb_get_npc_data, unknown nid:"
Value quest(Runtime& rt, const Value& id);    // gdQuests,   "cb_get_quest_data, unknown qid:"

// The field `key` of a row, or `fallback` when the row is not a table or has no such field. A
// field is returned as stored, whatever its kind (a stored 0 or false stays 0 or false).
Value field_or(const Value& row, std::string_view key, const Value& fallback);

// Exactly `n` results: the first `n` of `results`, padded with nothing.
Values pad(Values results, std::size_t n);

// A numeric argument that a query compares or computes with: a number as it is; a missing argument
// counts as 0, and so does an argument of another kind (a number held as a text included).
double number_or_zero(const Value& v);

// Whether an argument is the number `n`: a number held as a text never is.
inline bool is_number(const Value& v, double n) { return v.is_number() && v.number() == n; }

// A field name as a template argument, so that one-line field getters can be registered as rows.
template <std::size_t N>
struct FieldName {
    char bytes[N]{};
    constexpr FieldName(const char (&s)[N]) { std::copy_n(s, N, bytes); }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

// The record getter of a family as a host query: one result, the row or nothing.
template <Value (*Record)(Runtime&, const Value&)>
Values record_query(Runtime& rt, const Values& a) {
    return {Record(rt, arg(a, 0))};
}

// A field getter over a family's record getter: the field of the row of the first argument, or ""
// (a miss logs once through the record getter).
template <Value (*Record)(Runtime&, const Value&), FieldName Key>
Values text_field(Runtime& rt, const Values& a) {
    return {field_or(Record(rt, arg(a, 0)), Key.view(), Value(""))};
}

// The same with a number as the default.
template <Value (*Record)(Runtime&, const Value&), FieldName Key, int Default = 0>
Values number_field(Runtime& rt, const Values& a) {
    return {field_or(Record(rt, arg(a, 0)), Key.view(), Value(Default))};
}

// Two fields of one row, each 0 when missing; both 0 when there is no row (which logs once).
template <Value (*Record)(Runtime&, const Value&), FieldName First, FieldName Second>
Values number_fields(Runtime& rt, const Values& a) {
    const Value row = Record(rt, arg(a, 0));
    return {field_or(row, First.view(), Value(0)), field_or(row, Second.view(), Value(0))};
}

}  // namespace gamelayer::native::rows
