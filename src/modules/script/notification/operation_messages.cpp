// getOperationMsg: the notes of the operations the server reports in "msg_change" (items gained and
// lost, experience, properties, skills, equipment, quests, activity notices).
//
// A handler gets (source, target, data1..data4) and returns a shown note, a silent note (the empty
// text with a type: the host shows nothing for it) or no note (the bridge logs the operation code).
// Texts and content rows are looked up when a handler runs. An event value of a kind the handler
// cannot use (a text where a count is compared, a table where a name is joined in) gives no note.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "modules/script/notification/notes.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native::notes {

namespace {

using Data = std::array<Value, 4>;
using Handler = Note (*)(Runtime&, const Value& source, const Value& target, const Data& data);

// Thrown by the readers below for a value the handler cannot use; the handler then gives no note.
struct Unusable {};

double number_of(const Value& v) {
    if (!v.is_number()) throw Unusable{};
    return v.number();
}

// A count the host may also send as a numeral text.
double count_of(const Value& v) {
    const std::optional<double> n = to_number(v);
    if (!n) throw Unusable{};
    return *n;
}

// A value as it is joined into a note.
std::string piece(const Value& v) {
    std::optional<std::string> s = text_form(v);
    if (!s) throw Unusable{};
    return std::move(*s);
}

std::string unsigned_text(double n) { return number_text(std::fabs(n)); }

bool is(const Value& v, double n) { return v.is_number() && v.number() == n; }

std::string text_at(Runtime& rt, std::string_view key) { return plain_text(text_of(rt, key)); }

Note shown(const std::string& text, NoteType type) { return note(Value(text), type); }
Note silent(NoteType type = NORMAL) { return note(Value(""), type); }
Note none() { return {}; }

// Items and experience that the player or the pet picked up go to the loot area. The reasons are the
// host's numbers in its table Opcode; without that table no reason counts as loot.
NoteType loot_type(Runtime& rt, const Value& reason) {
    const Value opcode = rt.global("Opcode");
    if (!opcode.is_table()) {
        rt.log_error({Value("getOperationMsg: the host table Opcode is missing, no reason counts as loot")});
        return NORMAL;
    }
    const bool loot = reason == field(opcode, Value("Op_Loot")) || reason == field(opcode, Value("Op_pet_pick_up"));
    return loot ? TRIVIAL : NORMAL;
}

std::optional<std::string> item_name(Runtime& rt, const Value& id) { return row_name(rt, "gdItems", id); }

// The name of a skill as the skill getters give it: "" for a skill without a record, which is
// logged like every skill getter's miss (a missing skill 6020 is not logged).
std::string skill_name(Runtime& rt, const Value& id) {
    const Value row = field(rt.global("gdSkills"), id);
    if (!row.is_table()) {
        if (!is(id, 6020)) rt.log_error({Value("cb_get_skill_data, unknown skillID:"), id});
        return "";
    }
    return text_form(field(row, Value("name"))).value_or("");
}

// Items gained and lost.

// 107: data1 item, data2 signed count, data3 reason.
Note item_count(Runtime& rt, const Value& source, const Value& target, const Data& d) {
    const std::pair<std::string_view, const Value*> fields[] = {
        {"source", &source}, {"target", &target}, {"data1", &d[0]}, {"data2", &d[1]}, {"data3", &d[2]}};
    for (const auto& [label, value] : fields) rt.log_info({Value(std::string(label) + piece(*value))});
    const NoteType type = loot_type(rt, d[2]);
    const double count = number_of(d[1]);
    std::optional<std::string> name = item_name(rt, d[0]);
    if (!name) name = text_at(rt, "notification_bottom_3") + piece(d[0]);
    if (count > 0) return shown(text_at(rt, "notification_bottom_1") + piece(d[1]) + *name, type);
    return shown(text_at(rt, "notification_bottom_2") + unsigned_text(count) + *name, type);
}

// 418: data1 item, data2 count, data4 reason.
Note item_gained(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (is(d[3], 503)) return silent();
    const NoteType type = loot_type(rt, d[3]);
    if (const std::optional<std::string> name = item_name(rt, d[0]))
        return shown(text_at(rt, "notification_bottom_1") + *name + "x" + piece(d[1]), type);
    return shown(text_at(rt, "notification_bottom_21"), type);
}

// 419: data1 item, data2 count, data3 reason.
Note item_removed(Runtime& rt, const Value&, const Value&, const Data& d) {
    const Value& reason = d[2];
    if (is(reason, 503)) return silent(TRIVIAL_RED);
    static constexpr std::pair<int, std::string_view> kReasons[] = {
        {110, "notification_bottom_22"}, {500, "notification_bottom_22"},
        {502, "notification_bottom_23"}, {504, "notification_bottom_24"}};
    std::string_view key = "notification_bottom_23";
    for (const auto& [code, reason_key] : kReasons)
        if (is(reason, code)) key = reason_key;
    const NoteType type = is(reason, 500) ? NORMAL : TRIVIAL_RED;
    std::optional<std::string> name = item_name(rt, d[0]);
    if (!name) name = piece(d[0]);
    return shown(text_at(rt, key) + *name + "x" + piece(d[1]), type);
}

// Experience.

// 204: data1 amount.
Note experience(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (number_of(d[0]) <= 0) return shown(text_at(rt, "notification_bottom_4"), NORMAL);
    return shown(text_at(rt, "notification_bottom_5") + "x" + piece(d[0]), NORMAL);
}

// 205: data2 amount, data3 reason.
Note experience_picked(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (number_of(d[1]) <= 0) return silent();
    const NoteType type = loot_type(rt, d[2]);
    return shown(text_at(rt, "notification_bottom_6") + "x" + piece(d[1]), type);
}

bool from_pet_update(const Value& source) { return source.is_text() && source.text() == "HandleMessageUpdPetLvlExpNotify"; }

// 212: the pet's experience, data1 amount.
Note pet_experience(Runtime& rt, const Value& source, const Value&, const Data& d) {
    if (!from_pet_update(source)) return none();
    if (is(d[0], 0)) return silent();
    return shown(text_at(rt, "notification_bottom_5") + piece(d[0]), NORMAL);
}

// 206: the pet's death, data1.
Note pet_death(Runtime& rt, const Value& source, const Value&, const Data& d) {
    if (!from_pet_update(source)) return none();
    if (is(d[0], 0)) return shown(text_at(rt, "notification_bottom_7"), NORMAL);
    return shown(text_at(rt, "notification_bottom_8") + piece(d[0]) + text_at(rt, "notification_bottom_9"), NORMAL);
}

// Properties and attributes.

// 210: data1 property, data3 signed difference. Only three properties are told.
Note property_changed(Runtime& rt, const Value&, const Value&, const Data& d) {
    static constexpr std::pair<int, std::string_view> kProperties[] = {
        {111, "notification_bottom_10"}, {117, "notification_bottom_11"}, {115, "notification_bottom_12"}};
    for (const auto& [property, key] : kProperties) {
        if (!is(d[0], property)) continue;
        const double difference = number_of(d[2]);
        if (difference > 0)
            return shown(text_at(rt, key) + text_at(rt, "notification_bottom_13") + piece(d[2]), NORMAL);
        if (difference < 0)
            return shown(text_at(rt, key) + text_at(rt, "notification_bottom_14") + unsigned_text(difference), NORMAL_RED);
        return silent();
    }
    return silent();
}

// Property 117 changed by a count: a rise as an ordinary note, a fall in red, no change `unchanged`.
Note honour(Runtime& rt, double count, Note unchanged) {
    if (count > 0) return shown(text_at(rt, "notification_bottom_15") + number_text(count), NORMAL);
    if (count < 0) return shown(text_at(rt, "notification_bottom_16") + unsigned_text(count), NORMAL_RED);
    return unchanged;
}

// 220: data1 property 117 or an attribute type, data2 signed count. An attribute's fall is not red.
Note attribute_changed(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (is(d[0], 117)) return honour(rt, number_of(d[1]), none());
    const std::optional<std::string> name = text_form(field(rt.global("attr_type_to_name"), d[0]));
    if (!name || name->empty()) return none();
    const double count = number_of(d[1]);
    if (count > 0) return shown(*name + "+" + piece(d[1]), NORMAL);
    if (count < 0) return shown(*name + piece(d[1]), NORMAL);
    return none();
}

// Equipment operations tell only the change of property 117: data1 property, data2 count.
// 250 put on or taken off, 465 durability restored, 466 durability fallen to 0: otherwise silent.
Note equipment_worn(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (!is(d[0], 117)) return silent();
    return honour(rt, count_of(d[1]), silent());
}

// 405 upgrade, 406 rebirth, 407 enhancement, 408 identification, 409 washing, 412 transfer of
// superior attributes, 415 polishing, 416 perfect enhancement, 421 transfer of enhancement, 422
// transfer of identification, 423 superior washing: otherwise no note.
Note equipment_worked(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (!is(d[0], 117)) return none();
    return honour(rt, count_of(d[1]), none());
}

// Skills: data1 skill id.

// 230: learned.
Note skill_learned(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (number_of(d[0]) <= 0) return none();
    const std::string name = skill_name(rt, d[0]);
    if (name.empty()) return none();
    return shown(text_at(rt, "notification_bottom_17") + name, NORMAL);
}

// 231: upgraded.
Note skill_upgraded(Runtime& rt, const Value&, const Value&, const Data& d) {
    if (number_of(d[0]) <= 0) return none();
    const std::string name = skill_name(rt, d[0]);
    if (name.empty()) return none();
    return shown(name + text_at(rt, "notification_bottom_18"), NORMAL);
}

// 502: item use, data1 item property, data2 signed count; only property 14 from the item update.
Note item_used(Runtime& rt, const Value& source, const Value&, const Data& d) {
    if (!(source.is_text() && source.text() == "HandleMessageItemUpdData" && is(d[0], 14))) return silent();
    const double count = number_of(d[1]);
    if (count > 0) return shown(text_at(rt, "notification_bottom_25"), NORMAL);
    if (count < 0) return shown(text_at(rt, "notification_bottom_26"), NORMAL_RED);
    return shown(text_at(rt, "notification_bottom_27"), NORMAL_RED);
}

// Quests: data1 quest id. A quest gdQuests lacks (or one without a name) gives a silent note.

struct Quest {
    Value row;
    std::string name;
};

std::optional<Quest> quest(Runtime& rt, const Value& id) {
    Value row = field(rt.global("gdQuests"), id);
    std::optional<std::string> name = text_form(field(row, Value("name")));
    if (!name) return std::nullopt;
    return Quest{std::move(row), std::move(*name)};
}

// 601: accepted.
Note quest_accepted(Runtime& rt, const Value&, const Value&, const Data& d) {
    const std::optional<Quest> q = quest(rt, d[0]);
    if (!q) return silent();
    return shown(text_at(rt, "notification_bottom_28") + q->name, NORMAL);
}

// 602: progress against the quest's required count; the host keeps the progress in the store.
Note quest_progress(Runtime& rt, const Value&, const Value&, const Data& d) {
    const std::optional<Quest> q = quest(rt, d[0]);
    if (!q) return silent();
    Value required = field(q->row, Value("target_datay"));
    if (required.is_nil()) required = Value(0);
    if (is(required, 0)) return silent();
    Value progress = arg(rt.call("gdtolvik.get_sub_data", {Value("task"), Value("current_task_list"), d[0], Value("data_2")}), 0);
    if (progress.is_nil()) progress = Value(0);
    return shown(q->name + ":" + piece(progress) + "/" + piece(required), NORMAL);
}

// 603, 604, 605: data2 the quest's state; one state each is told.
template <int State, const char* Key>
Note quest_state(Runtime& rt, const Value&, const Value&, const Data& d) {
    const std::optional<Quest> q = quest(rt, d[0]);
    if (!q || !is(d[1], State)) return silent();
    return shown(text_at(rt, Key) + q->name, NORMAL);
}
constexpr char kOp603[] = "notification_bottom_29";
constexpr char kOp604[] = "notification_bottom_30";
constexpr char kOp605[] = "notification_bottom_31";

// 803: activity notices. data1 1 marks an activity, data2 its id in gdEventData, data3 the stage
// (1 about to begin, 2 and 0 the two others). Activities with hidetip 1 are never told.
Note activity_notice(Runtime& rt, const Value&, const Value&, const Data& d) {
    const Note nothing = note(Value(""), DEBUG);
    if (!is(d[0], 1)) return nothing;
    const Value row = field(rt.global("gdEventData"), d[1]);
    if (!row.is_table() || is(field(row, Value("hidetip")), 1)) return nothing;
    const std::optional<std::string> name = text_form(field(row, Value("name")));
    if (!name) return nothing;
    const Value& stage = d[2];
    if (is(stage, 2)) return shown(*name + text_at(rt, "notification_bottom_37"), TOP);
    if (is(stage, 0)) return shown(*name + text_at(rt, "notification_bottom_38"), TOP);
    if (!is(stage, 1)) return nothing;
    // Who may join: every level, or the reborn and level requirements.
    Value reborn = field(row, Value("reborn"));
    Value level = field(row, Value("requirelvl"));
    if (reborn.is_nil()) reborn = Value(0);
    if (level.is_nil()) level = Value(0);
    std::string audience;
    if (is(reborn, 0) && is(level, 1)) {
        audience = text_at(rt, "notification_bottom_32");
    } else {
        if (number_of(reborn) >= 1) audience += piece(reborn) + text_at(rt, "notification_bottom_33");
        if (number_of(level) > 1) audience += piece(level) + text_at(rt, "notification_bottom_34");
    }
    return shown(*name + text_at(rt, "notification_bottom_35") + audience + text_at(rt, "notification_bottom_36"), TOP);
}

// Other operations.

// 0: nothing to tell.
Note nothing_to_tell(Runtime&, const Value&, const Value&, const Data&) { return silent(); }

// 1: a server-side fault, logged with what came with it.
Note server_fault(Runtime& rt, const Value& source, const Value& target, const Data& d) {
    rt.log_error({Value("getOperationMsg: " + piece(source) + piece(target) + piece(d[0]) + piece(d[1]) + piece(d[2]))});
    return silent();
}

// Operations told by one fixed text, NORMAL.
template <const char* Key>
Note fixed(Runtime& rt, const Value&, const Value&, const Data&) {
    return shown(text_at(rt, Key), NORMAL);
}
constexpr char kOp261[] = "notification_bottom_19";
constexpr char kOp262[] = "notification_bottom_20";
constexpr char kOp2000[] = "notification_bottom_43";
constexpr char kOp5002[] = "notification_bottom_49";

// 812: the dice-board cell data1 of gdEmigrated.
Note dice_cell(Runtime& rt, const Value&, const Value&, const Data& d) {
    const Value row = field(rt.global("gdEmigrated"), d[0]);
    if (!row.is_table()) return silent();
    const std::string name = text_form(field(row, Value("name"))).value_or("");
    return shown(text_at(rt, "notification_bottom_39") + name + text_at(rt, "notification_bottom_40"), NORMAL);
}

// 1026: data1 fills the text's placeholder.
Note op_1026(Runtime& rt, const Value&, const Value&, const Data& d) {
    return shown(plain_text(text(rt, "notification_bottom_1026", {d[0]})), NORMAL);
}

// 1027: data1 between two texts.
Note op_1027(Runtime& rt, const Value&, const Value&, const Data& d) {
    return shown(text_at(rt, "notification_bottom_1027") + piece(d[0]) + text_at(rt, "notification_bottom_1028"), NORMAL);
}

// 2008: a text followed by data1.
Note op_2008(Runtime& rt, const Value&, const Value&, const Data& d) {
    return shown(text_at(rt, "notification_bottom_44") + piece(d[0]), NORMAL);
}

// 5000, 5001, 5003: data1 a player's name, data2 the player's id; the player's own id reads as the
// text for oneself.
template <const char* Key>
Note about_player(Runtime& rt, const Value&, const Value&, const Data& d) {
    const Value own = arg(rt.call("gdtolvik.get_data", {Value("hero"), Value("pid")}), 0);
    const std::string name = d[1] == own ? text_at(rt, "notification_bottom_46") : piece(d[0]);
    return shown(name + text_at(rt, Key), NORMAL);
}
constexpr char kOp5000[] = "notification_bottom_47";
constexpr char kOp5001[] = "notification_bottom_48";
constexpr char kOp5003[] = "notification_bottom_50";

constexpr std::pair<int, Handler> kOperations[] = {
    {0, nothing_to_tell},
    {1, server_fault},
    {107, item_count},
    {204, experience},
    {205, experience_picked},
    {206, pet_death},
    {210, property_changed},
    {212, pet_experience},
    {220, attribute_changed},
    {230, skill_learned},
    {231, skill_upgraded},
    {250, equipment_worn},
    {261, fixed<kOp261>},
    {262, fixed<kOp262>},
    {405, equipment_worked},
    {406, equipment_worked},
    {407, equipment_worked},
    {408, equipment_worked},
    {409, equipment_worked},
    {412, equipment_worked},
    {415, equipment_worked},
    {416, equipment_worked},
    {418, item_gained},
    {419, item_removed},
    {421, equipment_worked},
    {422, equipment_worked},
    {423, equipment_worked},
    {465, equipment_worn},
    {466, equipment_worn},
    {502, item_used},
    {601, quest_accepted},
    {602, quest_progress},
    {603, quest_state<2, kOp603>},
    {604, quest_state<1, kOp604>},
    {605, quest_state<0, kOp605>},
    {803, activity_notice},
    {812, dice_cell},
    {1026, op_1026},
    {1027, op_1027},
    {2000, fixed<kOp2000>},
    {2008, op_2008},
    {5000, about_player<kOp5000>},
    {5001, about_player<kOp5001>},
    {5002, fixed<kOp5002>},
    {5003, about_player<kOp5003>},
};

OperationTable build() {
    OperationTable table;
    for (const auto& row : kOperations) {
        const Handler handler = row.second;
        table.emplace(row.first, [handler](Runtime& rt, const Value& source, const Value& target, const Data& d) -> Note {
            try {
                return handler(rt, source, target, d);
            } catch (const Unusable&) {
                return none();
            }
        });
    }
    return table;
}

}  // namespace

const OperationTable& operation_table() {
    static const OperationTable table = build();
    return table;
}

}  // namespace gamelayer::native::notes
