// The parts of the notification bridge "script/notification" that its files share: note types, notes,
// the two handler tables and the bridge's event entry.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer::native::notes {

// The screen area of a note, the second argument of tknotification.addNote.
enum NoteType : int {
    DEBUG = 0,        // accepted by addNote; on the operation path it means "no note"
    NORMAL = 1,       // the ordinary note area; the default when a result handler gives no type
    TRIVIAL = 2,      // the loot area
    NORMAL_RED = 3,   // a loss, a decrease or a failure
    TRIVIAL_RED = 4,  // items taken away
    TOP = 5,          // the announcement line at the top of the screen
};

// What a handler returns: a text (possibly empty) and a type, either of which may be nothing.
// A note without a text is no note at all; the empty text is a note the host shows nothing for.
struct Note {
    Value text;
    Value type;
};

inline Note note(Value text, NoteType type) { return {std::move(text), Value(static_cast<int>(type))}; }
inline Note untyped(Value text) { return {std::move(text), Value()}; }

// Result codes of "msg_finish" and "ui_notify": handler(source, target), both "" when missing.
using ResultHandler = std::function<Note(Runtime&, const Value& source, const Value& target)>;
// Operation codes of "msg_change": handler(source, target, data1..data4), the data 0 when missing.
using OperationHandler =
    std::function<Note(Runtime&, const Value& source, const Value& target, const std::array<Value, 4>& data)>;

// Keyed by the code's number: a code that is not a whole number, or is held as a text, has no handler.
using ResultTable = std::map<double, ResultHandler>;
using OperationTable = std::map<double, OperationHandler>;

// getErrorMsg: every result code the bridge knows (result_messages.cpp).
const ResultTable& result_table();
// getOperationMsg: every operation code the bridge knows (operation_messages.cpp).
const OperationTable& operation_table();

// The handler of a code, or null. Only a whole number can match.
template <class Table>
const typename Table::mapped_type* find_handler(const Table& table, const Value& code) {
    if (!code.is_number() || !code.is_integer()) return nullptr;
    const auto it = table.find(code.number());
    return it == table.end() ? nullptr : &it->second;
}

// The text under a key through text.get, at the moment of the call.
Value text_of(Runtime& rt, std::string_view key);

// The `name` of row `id` of the content table named `table`, read at the moment of the call, or
// nothing when there is no such row or the row has no name to show.
std::optional<std::string> row_name(Runtime& rt, std::string_view table, const Value& id);

// tknotification.on_tk_event over the given tables. The tables must outlive the function.
NativeFn make_on_tk_event(const ResultTable& results, const OperationTable& operations);

}  // namespace gamelayer::native::notes
