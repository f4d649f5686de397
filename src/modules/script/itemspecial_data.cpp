// The item rule sets of "script/itemspecial_data": yes-or-no questions of the host about items that
// the item records do not answer (one-touch use, special reborn forging and upgrade items, batched use,
// the special wing merges, junk, suit pieces) and the pet an egg holds.
//
// The fixed lists belong to this module alone; itemSpecialMerged is a global of the data file, assigned
// whole on every run. Item ids are numbers: an id given as text matches nothing. The junk list and the
// item table are read by their global names at the time of the call.
#include <algorithm>
#include <array>
#include <utility>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// Items used with one touch.
constexpr std::array<double, 7> kCanFastUse = {30021, 30023, 30022, 30025, 30024, 30046, 30020};
// Items with a rule of their own in rebirth forging (the same ids as gdSpecialRebornItem).
constexpr std::array<double, 9> kSpecialReborn = {60276, 60277, 60278, 60279, 60280, 60281, 60282, 60283, 60284};
// Items with a rule of their own in equipment upgrades.
constexpr std::array<double, 10> kSpecialUpgrade = {60180, 60181, 60182, 60183, 60184,
                                                    60185, 60186, 60187, 60188, 60189};
// Items that may be used in batches.
constexpr std::array<double, 44> kSpecialBatchedUsing = {
    30000, 30001, 30002, 30003, 30004, 30005,                //
    30054, 30055, 30056, 30057, 30058, 30059, 30060, 30061,  //
    30070, 30071, 30158,                                     //
    30160, 30161, 30162, 30163, 30164, 30165, 30166,         //
    30189, 30190, 30191, 30192,                              //
    30206, 30207, 30208, 30209, 30210,                       //
    30299, 30091, 30094,                                     //
    30250, 30251, 30252, 30253, 30254, 30255, 30256, 30257,
};
// Pet eggs: egg item id -> egg code, and egg code -> the pet's id.
constexpr std::pair<double, double> kPetDesc[] = {{38000, -1}, {38001, -2}, {38003, -3}};
constexpr std::pair<double, double> kPetSid[] = {{-1, 10000}, {-2, 10001}, {-3, 10003}};

template <std::size_t N>
Values in_list(const std::array<double, N>& list, const Value& id) {
    const bool found = id.is_number() && std::find(list.begin(), list.end(), id.number()) != list.end();
    return {Value(found)};
}

template <std::size_t N>
Values lookup_or_zero(const std::pair<double, double> (&map)[N], const Value& key) {
    if (key.is_number())
        for (const auto& [from, to] : map)
            if (from == key.number()) return {Value(to)};
    return {Value(0)};
}

Values ItemCheckCanFastUse(Runtime&, const Values& a) { return in_list(kCanFastUse, arg(a, 0)); }
Values ItemCheckSpecialReborn(Runtime&, const Values& a) { return in_list(kSpecialReborn, arg(a, 0)); }
Values ItemCheckSpecialUpgrade(Runtime&, const Values& a) { return in_list(kSpecialUpgrade, arg(a, 0)); }
Values ItemCheckSpecialBatchedUsing(Runtime&, const Values& a) { return in_list(kSpecialBatchedUsing, arg(a, 0)); }

// The wing merges: the global list itemSpecialMerged, as it stands at the call.
Values ItemCheckSpecialMerge(Runtime& rt, const Values& a) {
    const Value list = rt.global("itemSpecialMerged");
    const Value& id = arg(a, 0);
    if (!list.is_table() || !id.is_number()) return {Value(false)};
    const Table& t = *list.table();
    for (std::size_t i = 1, n = t.length(); i <= n; ++i)
        if (t.get(static_cast<double>(i)) == id) return {Value(true)};
    return {Value(false)};
}

Values getitemspecialMergeLength(Runtime& rt, const Values&) {
    const Value list = rt.global("itemSpecialMerged");
    return {Value(static_cast<double>(list.is_table() ? list.table()->length() : 0))};
}

// Junk: a record of gdRubishEquipResList whose resId is the id.
Values ItemCheckRubish(Runtime& rt, const Values& a) {
    const Value list = rt.global("gdRubishEquipResList");
    const Value& id = arg(a, 0);
    bool found = false;
    if (list.is_table() && id.is_number())
        list.table()->for_each([&](const Value&, const Value& row) {
            if (field(row, Value("resId")) == id) found = true;
        });
    return {Value(found)};
}

Values ItemCheckPetDesc(Runtime&, const Values& a) { return lookup_or_zero(kPetDesc, arg(a, 0)); }
Values ItemCheckPetSid(Runtime&, const Values& a) { return lookup_or_zero(kPetSid, arg(a, 0)); }

// checkBaiDa(suit id, item type): whether an item of gdItems with a suit id from 1 to 98 and a type
// above 0 is of this suit and this type.
Values checkBaiDa(Runtime& rt, const Values& a) {
    const Value& suit = arg(a, 0);
    const Value& type = arg(a, 1);
    const Value items = rt.global("gdItems");
    bool found = false;
    if (!suit.is_nil() && !type.is_nil() && items.is_table())
        items.table()->for_each([&](const Value&, const Value& row) {
            const Value row_suit = field(row, Value("suite_id"));
            const Value row_type = field(row, Value("type"));
            if (!row_suit.is_number() || !row_type.is_number()) return;
            if (row_suit.number() < 1 || row_suit.number() > 98 || row_type.number() <= 0) return;
            if (row_suit == suit && row_type == type) found = true;
        });
    return {Value(found)};
}

constexpr FunctionRow kFunctions[] = {
    {"ItemCheckCanFastUse", ItemCheckCanFastUse},
    {"ItemCheckSpecialReborn", ItemCheckSpecialReborn},
    {"ItemCheckSpecialUpgrade", ItemCheckSpecialUpgrade},
    {"ItemCheckSpecialBatchedUsing", ItemCheckSpecialBatchedUsing},
    {"ItemCheckSpecialMerge", ItemCheckSpecialMerge},
    {"getitemspecialMergeLength", getitemspecialMergeLength},
    {"ItemCheckRubish", ItemCheckRubish},
    {"ItemCheckPetDesc", ItemCheckPetDesc},
    {"ItemCheckPetSid", ItemCheckPetSid},
    {"checkBaiDa", checkBaiDa},
};

}  // namespace

void itemspecial_data(Runtime& rt) { register_globals(rt, kFunctions); }

}  // namespace gamelayer::native
