// What several modules know: how a module registers its functions, the event record of the store,
// the field-or-nothing read and the stock interpreter's text-to-number rule. (The store's dot rule,
// `undotted`, is the value model's: the save format follows it too.)
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer::native {

// One function of a module: its name and its body.
struct FunctionRow {
    std::string_view name;
    Values (*fn)(Runtime&, const Values&);
};

// Defines every row as a global function.
void register_globals(Runtime& rt, std::span<const FunctionRow> rows);
// Defines every row as a member of the global table `table_name`. The table is created when the
// global is not a table and kept otherwise, so what the host placed in it survives a reload; the
// functions themselves are replaced. Returns the table.
Table& register_members(Runtime& rt, std::string_view table_name, std::span<const FunctionRow> rows);
// Defines every row as a member of `table`, known to messages as `table_name`.
void register_members(Table& table, std::string_view table_name, std::span<const FunctionRow> rows);

// The field `key` of `t`, or nothing when `t` is not a table. With a path: each step in turn.
Value field(const Value& t, const Value& key);
Value field(const Value& t, std::initializer_list<Value> path);

// The number a value stands for as the stock interpreter's tonumber reads it: a number as it is, a
// text with optional blanks around a decimal (fraction, exponent) or hexadecimal (0x, fraction,
// p-exponent) numeral with an optional sign. "inf", "nan" and everything else give nothing.
std::optional<double> to_number(const Value& v);
std::optional<double> text_to_number(std::string_view s);

// The event record: store module "event", sub-module = the event's name, record 1.
namespace event_record {
inline constexpr std::string_view kModule = "event";
inline constexpr double kRecord = 1;
// The record's keys, in the order g_dispatcherEvent takes them.
inline constexpr std::string_view kFields[] = {"source",  "target",  "value_1", "value_2",
                                               "value_3", "value_4", "value_5"};
// Reads one key of the record of `event` through the store (nothing when absent).
Value get(Runtime& rt, const Value& event, std::string_view key);
// Writes one key through the store's write rule (nothing or false is not written).
void set(Runtime& rt, const Value& event, std::string_view key, const Value& value);
}  // namespace event_record

// A text as it is and a number in the number form, as texts and joins take them; nothing for any other
// value.
std::optional<std::string> text_form(const Value& v);
// The same, with "" for any other value.
inline std::string text_or_empty(const Value& v) { return text_form(v).value_or(std::string()); }

// Looks up a display text through text.get (placeholders filled from `args`).
Value text(Runtime& rt, std::string_view key, std::initializer_list<Value> args = {});

}  // namespace gamelayer::native
