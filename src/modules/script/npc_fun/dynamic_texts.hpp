// The dynamic texts of "script/npc_fun": for each NPC key that shows live values, the values of the
// placeholders "X1", "X2" ... of its dialogue, captions and extra text, the world-data requests those
// values need, and whether its panel closes after a function; with the placeholder fill itself.
//
// The registry is the module's own and stateless: every value list is built anew from the store,
// EID, gdEventData and gameconf at the moment of the call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer::native::npc_texts {

using ValueList = std::vector<Value>;

// The members of one NPC key; a member left null is absent.
struct DynamicEntry {
    double key;
    ValueList (*content)(Runtime&) = nullptr;  // the dialogue text and its lines
    ValueList (*caption)(Runtime&) = nullptr;  // the function captions
    ValueList (*extra)(Runtime&) = nullptr;    // the extra text
    void (*request)(Runtime&) = nullptr;       // raises the world-data requests
    bool (*closes)(const Value& choice) = nullptr;
};

// The entry of an NPC key, or null. Only a number finds one.
const DynamicEntry* dynamic_entry(const Value& key);

// A value as the fill inserts it: a number in the number form, a text as it is.
std::string value_text(const Value& v);

// For i = 1 .. n in turn, every "X" followed by the digits of i becomes the i-th value, each pass
// working on the result of the one before (so "X1" is also found inside "X10", and a value inserted
// by an earlier pass is scanned again). Values are inserted literally.
std::string fill_placeholders(std::string_view text, const ValueList& values);

// The integer world value of a WorldProp name at `index` (store module "activity", sub-module
// "world_int_prop_" + the id, key "world_prop"), or nothing.
Value world_int(Runtime& rt, std::string_view name, double index);

// Whether the configuration gameconf is there and names a client older than version 9.
bool old_client(Runtime& rt);

// itemdurablemoney, the repair cost entry of the module.
void register_dynamic_texts(Runtime& rt);

}  // namespace gamelayer::native::npc_texts
