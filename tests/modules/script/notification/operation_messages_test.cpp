// The operations of "msg_change" becoming notes: every operation code with its inputs, the content
// rows and store values it reads, and the notes and log lines the host sees.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modules/script/notification/notes.hpp"
#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;
namespace notes = gamelayer::native::notes;

namespace {

// Texts of the tests' own: "notification_bottom_N" reads "[N]", so a note shows the keys it joined.
TableRef fixture_texts() {
    // A note's text can be read back as the keys that made it: "[1]5Kiếm" is key 1, the count 5
    // and the item's name, and "[2]3Kiếm" uses key 2 instead. Keys outside this table count as
    // missing and log an error.
    TableRef texts = Table::make();
    for (int n = 1; n <= 50; ++n)
        texts->set(Value("notification_bottom_" + std::to_string(n)), Value("[" + std::to_string(n) + "]"));
    // The {@0} is filled with the operation's value, so 12 gives "[1026:12]". The other fixture
    // texts have no placeholder, and values are joined next to them.
    texts->set(Value("notification_bottom_1026"), Value("[1026:{@0}]"));
    texts->set(Value("notification_bottom_1027"), Value("[1027]"));
    texts->set(Value("notification_bottom_1028"), Value("[1028]"));
    return texts;
}

// A content table: rows of fields under their ids.
TableRef rows(std::initializer_list<std::pair<Value, std::vector<std::pair<const char*, Value>>>> entries) {
    TableRef t = Table::make();
    for (const auto& [id, fields] : entries) {
        // An entry without fields still becomes a row, an empty table. That is how {502, {}}
        // stands for an item that exists but has no name, as opposed to 777, which has no row.
        TableRef row = Table::make();
        for (const auto& [key, value] : fields) row->set(Value(key), value);
        t->set(id, Value(row));
    }
    return t;
}

// The two reasons that count as picking something up, shown with note type 2. The info lines
// expected for operation 107 spell them out: "data310" is "data3" followed by 10, and "data311" is
// the same with 11.
constexpr int kLoot = kOpLoot;
constexpr int kPet = kOpPetPickUp;

// The operation codes the bridge knows.
const std::set<double> kCodes = {0,   1,   107, 204, 205, 206, 210, 212, 220, 230, 231, 250, 261, 262, 405,
                                 406, 407, 408, 409, 412, 415, 416, 418, 419, 421, 422, 423, 465, 466, 502,
                                 601, 602, 603, 604, 605, 803, 812, 1026, 1027, 2000, 2008, 5000, 5001, 5002, 5003};

// Expected when an operation is known but gives no valid note, for example a count passed as text
// in 107 or a foreign source in 212. It is not the same as a silent operation, which sends a note
// with an empty text and logs nothing.
std::string invalid(int code) {
    return "tknotification.on_tk_event, msg_change, invalid noteType. opcode = " + std::to_string(code);
}
// Logged when a reason has to be compared and the Opcode global is nil or not a table. The note is
// still given, but with type 1, as for any other reason.
const std::string kNoOpcode = "getOperationMsg: the host table Opcode is missing, no reason counts as loot";

// What the host's global Opcode is during an operation.
enum class Opcode { Host, Missing, NotATable };

// What an operation meets besides its values: the record's texts, the store and the host's Opcode.
struct Setup {
    // The cases set these fields by designated initializers, which have to follow the order of
    // declaration: source, target, pid, progress, opcode. Moving a field here can stop the cases
    // from compiling.
    const char* source = "";
    const char* target = "";
    // The operations 5000, 5001 and 5003 compare this with the id in value_3. When both are 7 the
    // name gives way to key 46, so "Lan[47]" becomes "[46][47]"; with no pid the name stays.
    Value pid = {};                 // "pid" of store module "hero"
    // Operation 602 shows this before the quest's required count, as in "Q7:3/10", and a missing
    // progress shows as 0.
    Value progress = {};            // "data_2" of quest 7 in store sub-module "current_task_list" of "task"
    Opcode opcode = Opcode::Host;
};

// One operation: its code, the record's values, the setup, and what the host sees.
struct Case {
    const char* what;
    int code;
    // A shorter list leaves the remaining fields unwritten, which is itself tested, as with 423
    // without values.
    std::vector<Value> data;  // value_2 .. value_5 in order
    Setup setup;
    // A silent operation is written as "1: ", a note with an empty text. An empty list means that
    // the host got no note, and then an error is expected.
    std::vector<std::string> notes;  // "type: text"
    std::vector<std::string> errors;
    // Left out by the cases that log nothing at this level, and the comparison then demands that
    // no info line appears. The 107 cases list one line each for source, target and three values.
    std::vector<std::string> infos = {};
};

// The layer is made anew for each test but serves all the cases inside one, so run() has to undo
// or overwrite whatever a case changes.
struct OperationMessages : ::testing::Test {
    Layer layer;
    void SetUp() override {
        layer.start();
        ASSERT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors[0][0]);
    }
    void use_fixture() {
        // These globals are replaced whole, so ids and keys the fixture does not name are unknown
        // to the operations. Nothing needs restoring because the layer ends with the test.
        layer.rt->set_global("text_info", Value(fixture_texts()));
        layer.rt->set_global("gdItems", Value(rows({{501, {{"name", "Kiếm"}}}, {502, {}}})));
        // Skill 102 has a row but an empty name. It is refused without a log line of its own,
        // while an id with no row, such as 999, is also reported as an unknown skill.
        layer.rt->set_global("gdSkills", Value(rows({{101, {{"name", "Hỏa Cầu"}}}, {102, {{"name", ""}}}})));
        // Each quest lacks something different: 7 is complete, 8 has no required count and so
        // shows no progress, and 9 has no name and so gives a silent note when accepted.
        layer.rt->set_global("gdQuests", Value(rows({{7, {{"name", "Q7"}, {"target_datay", 10}}},
                                                      {8, {{"name", "Q8"}}},
                                                      {9, {{"target_datay", 1}}}})));
        // The rows cover the ways a start notice is put together. B needs reborn 1 and level 40
        // and reads "B[35]1[33]40[34][36]". E has level 1, which is left out beside a reborn
        // count: "E[35]2[33][36]". A has level 1 alone and gets key 32, and F has no requirement
        // and gets neither part. C is hidden by hidetip 1, whereas F's hidetip 0 hides nothing.
        layer.rt->set_global("gdEventData", Value(rows({{1, {{"name", "A"}, {"requirelvl", 1}}},
                                                         {2, {{"name", "B"}, {"reborn", 1}, {"requirelvl", 40}}},
                                                         {3, {{"name", "C"}, {"requirelvl", 1}, {"hidetip", 1}}},
                                                         {4, {{"name", "D"}, {"requirelvl", 40}}},
                                                         {5, {{"name", "E"}, {"reborn", 2}, {"requirelvl", 1}}},
                                                         {6, {{"name", "F"}, {"hidetip", 0}}}})));
        // Cell 3 has a name, cell 4 is a row without one and still gives "[39][40]", and an
        // unlisted cell such as 5 is silent.
        layer.rt->set_global("gdEmigrated", Value(rows({{3, {{"name", "Ô3"}}}, {4, {}}})));
        // Attribute 5 has a name, 6 has an empty one and 29 has none. The last two give no valid
        // note in operation 220, so a change is not shown without saying what changed.
        TableRef attrs = Table::make();
        attrs->set(Value(5), Value("Công"));
        attrs->set(Value(6), Value(""));
        layer.rt->set_global("attr_type_to_name", Value(attrs));
    }
    // Runs one operation through the bridge.
    void run(const Case& c) {
        // Records, player id and quest progress stay in the store between cases. Clearing them
        // first keeps a field that a case leaves out from being filled by the case before it.
        layer.call("gdtolvik.clear_module", {"event"});
        layer.call("gdtolvik.clear_module", {"hero"});
        layer.call("gdtolvik.clear_module", {"task"});
        // Without this flag the bridge ignores "msg_change", and each case would end with no note
        // and no error. It is the same for all cases, so the scene module needs no clearing.
        layer.call("gdtolvik.set_data", {"scene", "has_enter_scene", 1});
        // Writes one field of the event's record 1, the place the bridge reads from when it is
        // called with the event's name.
        const auto set = [&](const char* key, const Value& v) {
            layer.call("gdtolvik.set_sub_data", {"event", "msg_change", 1, key, v});
        };
        set("value_1", c.code);
        set("source", c.setup.source);
        set("target", c.setup.target);
        // The list starts at value_2 because value_1 holds the operation code. Data {501, 5,
        // kLoot} therefore becomes value_2 = 501, value_3 = 5 and value_4 = kLoot. A case may give
        // at most four values, as the loop takes its limit from the data and not from this array.
        static const char* const kValues[] = {"value_2", "value_3", "value_4", "value_5"};
        for (std::size_t i = 0; i < c.data.size(); ++i) set(kValues[i], c.data[i]);
        layer.call("gdtolvik.set_data", {"hero", "pid", c.setup.pid});
        // The quest id is fixed at 7, so a case's progress belongs to that quest whichever id its
        // data names.
        layer.call("gdtolvik.set_sub_data", {"task", "current_task_list", 7, "data_2", c.setup.progress});
        // Kept before the global is changed, because the cases that follow need the host's own
        // table again.
        const Value opcode = layer.rt->global("Opcode");
        if (c.setup.opcode == Opcode::Missing) layer.rt->set_global("Opcode", Value());
        // A number stands in for the table, to show that a value of the wrong kind is handled like
        // a missing one: operation 205 then gives type 1 and logs the same error.
        if (c.setup.opcode == Opcode::NotATable) layer.rt->set_global("Opcode", Value(kOpLoot));
        // Cleared last, so nothing logged while the store was being filled is counted as output of
        // the operation.
        layer.host.clear();
        layer.call("tknotification.on_tk_event", {"msg_change"});
        // Put back for the next case. There is no early return above, so this step is reached
        // whether or not the operation gave a note.
        layer.rt->set_global("Opcode", opcode);
    }
};

// Every operation code with its main paths and the edge cases that can fail.
const std::vector<Case>& operation_cases() {
    // Built once, at the first call, and shared by the two tests that walk it. Numbers are shown
    // without their sign where the key already tells the direction: in 107 a count of -3 gives
    // "[2]3Kiếm", and a count of 0 also takes the loss text. An attribute has no such key, so 220
    // keeps the sign, "Công+4" or "Công-4". Type 3 marks a fall of the honour property 117, while
    // a falling attribute keeps type 1. An item that is not found shows its id: "[1]2[3]777" in
    // 107, "[22]777x3" in 419.
    static const std::vector<Case> cases = {
        {"0 is silent", 0, {}, {}, {"1: "}, {}},
        {"1 logs what came with it", 1, {4, "five", 6}, {.source = "Src", .target = "Tgt"}, {"1: "},
         {"getOperationMsg: SrcTgt4five6"}},

        // Items gained and lost.
        {"107 loot gain", 107, {501, 5, kLoot}, {.source = "S", .target = "T"}, {"2: [1]5Kiếm"}, {},
         {"sourceS", "targetT", "data1501", "data25", "data310"}},
        {"107 pet's gain", 107, {501, 1, kPet}, {}, {"2: [1]1Kiếm"}, {},
         {"source", "target", "data1501", "data21", "data311"}},
        {"107 loss", 107, {501, -3, 0}, {}, {"1: [2]3Kiếm"}, {},
         {"source", "target", "data1501", "data2-3", "data30"}},
        {"107 count 0", 107, {501, 0, 0}, {}, {"1: [2]0Kiếm"}, {},
         {"source", "target", "data1501", "data20", "data30"}},
        {"107 unknown item", 107, {777, 2, 0}, {}, {"1: [1]2[3]777"}, {},
         {"source", "target", "data1777", "data22", "data30"}},
        {"107 item row without a name", 107, {502, 2, 0}, {}, {"1: [1]2[3]502"}, {},
         {"source", "target", "data1502", "data22", "data30"}},
        {"107 without the host's Opcode", 107, {501, 5, kLoot}, {.opcode = Opcode::Missing}, {"1: [1]5Kiếm"},
         {kNoOpcode}, {"source", "target", "data1501", "data25", "data310"}},
        {"107 item id given as text finds no item", 107, {"501", 2, 0}, {}, {"1: [1]2[3]501"}, {},
         {"source", "target", "data1501", "data22", "data30"}},
        {"107 count given as text", 107, {501, "5", 0}, {}, {}, {invalid(107)},
         {"source", "target", "data1501", "data25", "data30"}},
        {"418 reason 503 is silent", 418, {501, 2, 0, 503}, {}, {"1: "}, {}},
        {"418 loot", 418, {501, 2, 0, kLoot}, {}, {"2: [1]Kiếmx2"}, {}},
        {"418 other reason", 418, {501, 2, 0, 7}, {}, {"1: [1]Kiếmx2"}, {}},
        {"418 unknown item picked up by the pet", 418, {777, 2, 0, kPet}, {}, {"2: [21]"}, {}},
        {"418 without the host's Opcode", 418, {501, 2, 0, kPet}, {.opcode = Opcode::Missing}, {"1: [1]Kiếmx2"},
         {kNoOpcode}},
        {"418 reason 503 needs no Opcode", 418, {501, 2, 0, 503}, {.opcode = Opcode::Missing}, {"1: "}, {}},
        {"419 reason 500", 419, {501, 2, 500}, {}, {"1: [22]Kiếmx2"}, {}},
        {"419 reason 110", 419, {501, 2, 110}, {}, {"4: [22]Kiếmx2"}, {}},
        {"419 reason 502", 419, {501, 2, 502}, {}, {"4: [23]Kiếmx2"}, {}},
        {"419 reason 504", 419, {501, 2, 504}, {}, {"4: [24]Kiếmx2"}, {}},
        {"419 other reason", 419, {501, 2, 999}, {}, {"4: [23]Kiếmx2"}, {}},
        {"419 reason 503 is silent", 419, {501, 2, 503}, {}, {"4: "}, {}},
        {"419 unknown item shows its id", 419, {777, 3, 500}, {}, {"1: [22]777x3"}, {}},

        // Experience.
        {"204 gain", 204, {30}, {}, {"1: [5]x30"}, {}},
        {"204 nothing gained", 204, {0}, {}, {"1: [4]"}, {}},
        {"205 picked up", 205, {0, 40, kLoot}, {}, {"2: [6]x40"}, {}},
        {"205 other reason", 205, {0, 40, 3}, {}, {"1: [6]x40"}, {}},
        {"205 nothing is silent", 205, {0, 0, kLoot}, {}, {"1: "}, {}},
        {"205 with an Opcode that is not a table", 205, {0, 40, kLoot}, {.opcode = Opcode::NotATable}, {"1: [6]x40"},
         {kNoOpcode}},
        {"205 without the host's Opcode", 205, {0, 40, kLoot}, {.opcode = Opcode::Missing}, {"1: [6]x40"},
         {kNoOpcode}},
        {"212 pet experience", 212, {25}, {.source = "HandleMessageUpdPetLvlExpNotify"}, {"1: [5]25"}, {}},
        {"212 none is silent", 212, {0}, {.source = "HandleMessageUpdPetLvlExpNotify"}, {"1: "}, {}},
        {"212 other source", 212, {25}, {.source = "Other"}, {}, {invalid(212)}},
        {"206 pet death", 206, {0}, {.source = "HandleMessageUpdPetLvlExpNotify"}, {"1: [7]"}, {}},
        {"206 pet death with a value", 206, {30}, {.source = "HandleMessageUpdPetLvlExpNotify"}, {"1: [8]30[9]"},
         {}},
        {"206 other source", 206, {0}, {.source = ""}, {}, {invalid(206)}},

        // Properties and attributes.
        {"210 rise", 210, {111, 0, 5}, {}, {"1: [10][13]5"}, {}},
        {"210 fall is red", 210, {117, 0, -5}, {}, {"3: [11][14]5"}, {}},
        {"210 property 115", 210, {115, 0, 2}, {}, {"1: [12][13]2"}, {}},
        {"210 no change is silent", 210, {111, 0, 0}, {}, {"1: "}, {}},
        {"210 other property is silent", 210, {3, 0, 5}, {}, {"1: "}, {}},
        {"220 honour rise", 220, {117, 4}, {}, {"1: [15]4"}, {}},
        {"220 honour fall is red", 220, {117, -4}, {}, {"3: [16]4"}, {}},
        {"220 honour unchanged", 220, {117, 0}, {}, {}, {invalid(220)}},
        {"220 attribute rise", 220, {5, 4}, {}, {"1: Công+4"}, {}},
        {"220 attribute fall is not red", 220, {5, -4}, {}, {"1: Công-4"}, {}},
        {"220 attribute unchanged", 220, {5, 0}, {}, {}, {invalid(220)}},
        {"220 attribute without a name", 220, {29, 4}, {}, {}, {invalid(220)}},
        {"220 attribute with an empty name", 220, {6, 4}, {}, {}, {invalid(220)}},
        {"250 honour", 250, {117, 3}, {}, {"1: [15]3"}, {}},
        {"250 honour count as text", 250, {117, "-3"}, {}, {"3: [16]3"}, {}},
        {"250 honour unchanged is silent", 250, {117, 0}, {}, {"1: "}, {}},
        {"250 other property is silent", 250, {3, 3}, {}, {"1: "}, {}},
        {"250 honour count not a number", 250, {117, "x"}, {}, {}, {invalid(250)}},
        {"465 other property is silent", 465, {3, 3}, {}, {"1: "}, {}},
        {"465 honour", 465, {117, 1}, {}, {"1: [15]1"}, {}},
        {"466 honour fall", 466, {117, -2}, {}, {"3: [16]2"}, {}},
        {"466 other property is silent", 466, {111, 3}, {}, {"1: "}, {}},

        // Skills.
        {"230 learned", 230, {101}, {}, {"1: [17]Hỏa Cầu"}, {}},
        {"230 skill without a record", 230, {999}, {}, {}, {"cb_get_skill_data, unknown skillID:\t999", invalid(230)}},
        {"230 skill 6020 without a record is not logged", 230, {6020}, {}, {}, {invalid(230)}},
        {"230 skill with an empty name", 230, {102}, {}, {}, {invalid(230)}},
        {"230 id 0", 230, {0}, {}, {}, {invalid(230)}},
        {"231 upgraded", 231, {101}, {}, {"1: Hỏa Cầu[18]"}, {}},
        {"231 skill without a record", 231, {998}, {}, {}, {"cb_get_skill_data, unknown skillID:\t998", invalid(231)}},
        {"231 negative id", 231, {-5}, {}, {}, {invalid(231)}},

        // Item use.
        {"502 rise", 502, {14, 1}, {.source = "HandleMessageItemUpdData"}, {"1: [25]"}, {}},
        {"502 fall is red", 502, {14, -1}, {.source = "HandleMessageItemUpdData"}, {"3: [26]"}, {}},
        {"502 none left is red", 502, {14, 0}, {.source = "HandleMessageItemUpdData"}, {"3: [27]"}, {}},
        {"502 other property is silent", 502, {13, 1}, {.source = "HandleMessageItemUpdData"}, {"1: "}, {}},
        {"502 other source is silent", 502, {14, 1}, {.source = "Other"}, {"1: "}, {}},

        // Quests.
        {"601 accepted", 601, {7}, {}, {"1: [28]Q7"}, {}},
        {"601 unknown quest is silent", 601, {70}, {}, {"1: "}, {}},
        {"601 quest without a name is silent", 601, {9}, {}, {"1: "}, {}},
        {"602 progress", 602, {7}, {.progress = 3}, {"1: Q7:3/10"}, {}},
        {"602 progress missing counts 0", 602, {7}, {}, {"1: Q7:0/10"}, {}},
        {"602 no required count is silent", 602, {8}, {.progress = 3}, {"1: "}, {}},
        {"602 unknown quest is silent", 602, {70}, {}, {"1: "}, {}},
        {"603 state 2", 603, {7, 2}, {}, {"1: [29]Q7"}, {}},
        {"603 other state is silent", 603, {7, 1}, {}, {"1: "}, {}},
        {"603 unknown quest is silent", 603, {70, 2}, {}, {"1: "}, {}},
        {"604 state 1", 604, {7, 1}, {}, {"1: [30]Q7"}, {}},
        {"604 other state is silent", 604, {7, 0}, {}, {"1: "}, {}},
        {"605 state 0", 605, {8, 0}, {}, {"1: [31]Q8"}, {}},
        {"605 other state is silent", 605, {8, 2}, {}, {"1: "}, {}},

        // Activity notices.
        {"803 every level", 803, {1, 1, 1}, {}, {"5: A[35][32][36]"}, {}},
        {"803 reborn and level", 803, {1, 2, 1}, {}, {"5: B[35]1[33]40[34][36]"}, {}},
        {"803 level only", 803, {1, 4, 1}, {}, {"5: D[35]40[34][36]"}, {}},
        {"803 reborn with level 1", 803, {1, 5, 1}, {}, {"5: E[35]2[33][36]"}, {}},
        {"803 no requirements", 803, {1, 6, 1}, {}, {"5: F[35][36]"}, {}},
        {"803 begun", 803, {1, 1, 2}, {}, {"5: A[37]"}, {}},
        {"803 over", 803, {1, 1, 0}, {}, {"5: A[38]"}, {}},
        {"803 other stage", 803, {1, 1, 3}, {}, {}, {invalid(803)}},
        {"803 hidden activity", 803, {1, 3, 1}, {}, {}, {invalid(803)}},
        {"803 unknown activity", 803, {1, 99, 1}, {}, {}, {invalid(803)}},
        {"803 not an activity", 803, {2, 1, 1}, {}, {}, {invalid(803)}},

        // Other operations.
        {"261", 261, {}, {}, {"1: [19]"}, {}},
        {"262", 262, {}, {}, {"1: [20]"}, {}},
        {"812 dice cell", 812, {3}, {}, {"1: [39]Ô3[40]"}, {}},
        {"812 dice cell without a name", 812, {4}, {}, {"1: [39][40]"}, {}},
        {"812 unknown cell is silent", 812, {5}, {}, {"1: "}, {}},
        {"1026 fills its placeholder", 1026, {12}, {}, {"1: [1026:12]"}, {}},
        {"1027", 1027, {3}, {}, {"1: [1027]3[1028]"}, {}},
        {"2000", 2000, {}, {}, {"1: [43]"}, {}},
        {"2008", 2008, {15}, {}, {"1: [44]15"}, {}},
        {"5000 another player", 5000, {"Lan", 42}, {.pid = 7}, {"1: Lan[47]"}, {}},
        {"5000 oneself", 5000, {"Lan", 7}, {.pid = 7}, {"1: [46][47]"}, {}},
        {"5000 without the player's id", 5000, {"Lan"}, {}, {"1: Lan[47]"}, {}},
        {"5001 oneself", 5001, {"Lan", 7}, {.pid = 7}, {"1: [46][48]"}, {}},
        {"5001 another player", 5001, {"Lan", 8}, {.pid = 7}, {"1: Lan[48]"}, {}},
        {"5002", 5002, {}, {}, {"1: [49]"}, {}},
        {"5003 another player", 5003, {"Minh", 9}, {.pid = 7}, {"1: Minh[50]"}, {}},
        {"5003 oneself", 5003, {"Minh", 7}, {.pid = 7}, {"1: [46][50]"}, {}},

        // Equipment operations on other properties give no note; property 117 is told.
        {"405", 405, {117, 2}, {}, {"1: [15]2"}, {}},
        {"406", 406, {117, -2}, {}, {"3: [16]2"}, {}},
        {"407 other property", 407, {3, 2}, {}, {}, {invalid(407)}},
        {"408 unchanged", 408, {117, 0}, {}, {}, {invalid(408)}},
        {"409", 409, {117, "4"}, {}, {"1: [15]4"}, {}},
        {"412 other property", 412, {111, 2}, {}, {}, {invalid(412)}},
        {"415", 415, {117, 1}, {}, {"1: [15]1"}, {}},
        {"416", 416, {117, -1}, {}, {"3: [16]1"}, {}},
        {"421 other property", 421, {3, 2}, {}, {}, {invalid(421)}},
        {"422", 422, {117, 6}, {}, {"1: [15]6"}, {}},
        {"423 without values", 423, {}, {}, {}, {invalid(423)}},
    };
    return cases;
}

TEST_F(OperationMessages, EveryOperationGivesItsNote) {
    use_fixture();
    std::set<double> covered;
    for (const Case& c : operation_cases()) {
        // All cases run in one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.what);
        // Collected to prove afterwards that the cases leave no known code out.
        covered.insert(c.code);
        run(c);
        // The three kinds of output are compared whole and separately, so a case with the right
        // note still fails on an unexpected error or info line.
        EXPECT_EQ(layer.host.lines_with("note "), c.notes);
        EXPECT_EQ(layer.host.lines_with("error: "), c.errors);
        EXPECT_EQ(layer.host.lines_with("info: "), c.infos);
    }
    // The sets have to match both ways: a known code without a case fails, and so does a case for
    // a code that is not in the list.
    EXPECT_EQ(covered, kCodes);
}

// Together with the check of the covered codes, this ties three lists to each other: the table,
// the known codes and the cases. A new operation has to be added to all of them.
TEST_F(OperationMessages, TheTableHoldsExactlyTheKnownCodes) {
    std::set<double> codes;
    for (const auto& [code, handler] : notes::operation_table()) codes.insert(code);
    EXPECT_EQ(codes, kCodes);
}

// Every key an operation looks up has a shipped text: with the shipped texts in place of the
// fixture's, no case logs a missing key.
TEST_F(OperationMessages, ShippedTextsCoverEveryOperation) {
    // Taken before the fixture is set up, because use_fixture() replaces this global.
    const Value shipped = layer.get("text_info");
    use_fixture();
    // Only the texts go back to the shipped ones. Items, quests and the other rows stay the
    // fixture's, so each case takes the same path and looks up the same keys as in the test above.
    layer.rt->set_global("text_info", shipped);
    for (const Case& c : operation_cases()) {
        SCOPED_TRACE(c.what);
        // The notes are not compared here, since their wording now comes from the shipped texts.
        run(c);
        // Many cases log errors on purpose, such as an invalid note type or a missing Opcode, so
        // the list cannot simply be required to be empty. Only lines about a missing key count as
        // failures.
        for (const std::string& line : layer.host.lines_with("error: "))
            EXPECT_EQ(line.find("Can't find k:"), std::string::npos) << line;
    }
}

}  // namespace
