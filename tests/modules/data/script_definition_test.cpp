// The property enumerations, their guards, the result codes and the mount-equipment table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Starts a separate layer for each in-process test and reads the globals that the modules leave in
// it, so ids changed by one test do not reach the next. A guarded table answers a read or write of
// an absent name with one console line and one forbidden host call. Tests that expect no such
// access therefore end by checking for an empty console and a count of zero. The reload tests
// compare tables by identity as well as by content, because some are refilled in place and others
// replaced. The last test asks the executable instead of a layer.
const std::vector<std::string> kGuarded = {"SceneProp", "ItemProp", "WorldProp", "GuildProp", "FuncProp"};
// EntityProp is listed here although it has no guard, and ItemProp appears only in the guarded
// list.
const std::vector<std::string> kEnums = {"EntityProp", "SceneProp", "WorldProp", "GuildProp", "FuncProp"};

// name -> id of every enumeration, plus the result codes, as one comparable snapshot.
std::map<std::string, std::map<std::string, double>> snapshot(Runtime& rt) {
    std::map<std::string, std::map<std::string, double>> s;
    std::vector<std::string> names = kEnums;
    names.push_back("Error");
    for (const std::string& name : names) {
        const Value t = rt.global(name);
        // A global that is not a table gets no entry, so losing a whole enumeration in a reload
        // makes the two snapshots differ instead of failing here.
        if (!t.is_table()) continue;
        t.table()->for_each([&](const Value& k, const Value& v) { s[name][plain_text(k)] = v.number(); });
    }
    return s;
}

TEST(Enumerations, SizesAndDistinctIds) {
    Layer layer;
    layer.start();
    // Sizes are exact, so a name added to or removed from one of these tables needs its count
    // changed here too.
    const std::map<std::string, std::size_t> sizes = {{"FuncProp", 23}, {"SceneProp", 76}, {"GuildProp", 11},
                                                      {"WorldProp", 27}, {"EntityProp", 53}, {"Error", 77}};
    for (const auto& [name, size] : sizes) {
        const Value t = layer.get(name);
        ASSERT_TRUE(t.is_table()) << name;
        EXPECT_EQ(t.table()->size(), size) << name;
        // The set is new for each table: an id must be unique within its enumeration but may occur
        // again in another one.
        std::set<double> ids;
        t.table()->for_each([&](const Value& k, const Value& v) {
            EXPECT_TRUE(v.is_number() && v.is_integer()) << name << "." << plain_text(k);
            // The insert reports false when the id is already in the set, which names the second
            // holder of a repeated id.
            EXPECT_TRUE(ids.insert(v.number()).second) << name << "." << plain_text(k) << " repeats id " << plain_text(v);
        });
    }
    // The attributes the layer names by number alone are not taken by another name, except the reborn count.
    std::set<double> entity;
    layer.get("EntityProp").table()->for_each([&](const Value&, const Value& v) { entity.insert(v.number()); });
    EXPECT_EQ(entity.count(10), 0u);
    EXPECT_EQ(entity.count(291), 0u);
    EXPECT_EQ(layer.get("EntityProp.attr_reborn"), Value(110));
    EXPECT_EQ(layer.get("Error.Success"), Value(0));
    EXPECT_TRUE(layer.get("Error.Item_CanNotAbandon").is_number());
    EXPECT_EQ(layer.get("FuncProp.rename"), Value(20));
    EXPECT_EQ(layer.get("SceneProp.wyzc_flag_id"), Value(1235));
    EXPECT_EQ(layer.get("EntityProp.stone_addbegin"), Value(-200));
    EXPECT_EQ(layer.get("Error.HorseNotOpen"), Value(181));
    // The console has not been cleared since the layer was made, so this covers the start-up as
    // well as the reads above.
    EXPECT_TRUE(layer.host.console.empty());
    EXPECT_EQ(layer.host.forbidden, 0);
}

TEST(Enumerations, NamesTheLayerReadsArePresent) {
    Layer layer;
    layer.start();
    const std::vector<std::string> entity = {"attr_reborn",     "attr_rebornrqeitem", "attr_pkvalue",
                                             "attr_imprison_endtime", "attr_faction_id", "attr_meinvhusong_mid"};
    // Reading through the runtime's index goes by way of a guard where there is one. EntityProp
    // has none, so a missing name here would show only as a value that is not a number.
    for (const std::string& n : entity)
        EXPECT_TRUE(layer.rt->index(layer.get("EntityProp"), Value(n)).is_number()) << n;
    const std::vector<std::string> world = {"prop_first_zs_data",       "prop_first_fs_data",       "prop_first_ds_data",
                                            "prop_first_other_zs_data", "prop_first_other_fs_data", "prop_first_other_ds_data"};
    // WorldProp is guarded: a missing name would fail here and also leave a console line and a
    // host call for the two checks below.
    for (const std::string& n : world) EXPECT_TRUE(layer.rt->index(layer.get("WorldProp"), Value(n)).is_number()) << n;
    EXPECT_TRUE(layer.host.console.empty());
    EXPECT_EQ(layer.host.forbidden, 0);
}

TEST(Enumerations, GuardRefusesAbsentNames) {
    Layer layer;
    layer.start();
    Runtime& rt = *layer.rt;
    for (const std::string& name : kGuarded) {
        const Value t = rt.global(name);
        ASSERT_TRUE(t.is_table()) << name;
        EXPECT_TRUE(t.table()->guarded()) << name;
        // Clearing resets the console and the forbidden count, so each table is judged on its own
        // single access.
        layer.host.clear();
        // Read of an absent name: nothing, one console line, one host call.
        EXPECT_TRUE(rt.index(t, Value("no_such_name")).is_nil()) << name;
        // Comparing the whole list also proves that the guard wrote no second line.
        EXPECT_EQ(layer.host.console, std::vector<std::string>{"###try to access index: \tno_such_name"}) << name;
        EXPECT_EQ(layer.host.forbidden, 1) << name;
        // Write of an absent name: not stored.
        layer.host.clear();
        // Taken before the refused write, so that an entry stored under some other key would be
        // noticed too.
        const std::size_t size = t.table()->size();
        rt.set_index(t, Value("new_name"), Value(1));
        // The lookup on the table itself bypasses the guard. Reading through the index here would
        // add a second line and break the console check below.
        EXPECT_FALSE(t.table()->has(Value("new_name"))) << name;
        EXPECT_EQ(t.table()->size(), size) << name;
        EXPECT_EQ(layer.host.console, std::vector<std::string>{"###try to add new index: \tnew_name"}) << name;
        EXPECT_EQ(layer.host.forbidden, 1) << name;
    }
    // A held name reads and changes normally.
    layer.host.clear();
    EXPECT_EQ(rt.index(rt.global("SceneProp"), Value("lyt_wave")), Value(1112));
    // Guards stop new names, not new values: rename goes from 20 to 99 without a console line.
    rt.set_index(rt.global("FuncProp"), Value("rename"), Value(99));
    EXPECT_EQ(layer.get("FuncProp.rename"), Value(99));
    // EntityProp is open.
    EXPECT_FALSE(rt.global("EntityProp").table()->guarded());
    EXPECT_TRUE(rt.index(rt.global("EntityProp"), Value("no_such_attr")).is_nil());
    rt.set_index(rt.global("EntityProp"), Value("host_attr"), Value(7));
    EXPECT_EQ(layer.get("EntityProp.host_attr"), Value(7));
    EXPECT_TRUE(layer.host.console.empty());
    EXPECT_EQ(layer.host.forbidden, 0);
}

TEST(Enumerations, ReloadChangesNoId) {
    Layer layer;
    layer.start();
    Runtime& rt = *layer.rt;
    const auto before = snapshot(rt);
    // Addresses are kept next to the snapshot because equal ids alone cannot tell a table refilled
    // in place from a new one with the same rows.
    std::map<std::string, const Table*> tables;
    for (const std::string& name : kEnums) tables[name] = rt.global(name).table();
    const Table* error = rt.global("Error").table();
    // Compared as text, so the check holds whether the reload keeps this table or builds an equal
    // one.
    const std::string horse = literal_text(rt.global("TableHorseEquipIDToAttrID"));
    layer.host.clear();
    rt.call("reload_client_data");
    EXPECT_EQ(snapshot(rt), before);
    for (const std::string& name : kEnums) EXPECT_EQ(rt.global(name).table(), tables[name]) << name;
    EXPECT_NE(rt.global("Error").table(), error);  // assigned whole
    EXPECT_EQ(literal_text(rt.global("TableHorseEquipIDToAttrID")), horse);
    // The search is limited to position 0, so only lines that begin with the guards' prefix fail;
    // a reload may print other lines.
    for (const std::string& line : layer.host.console) EXPECT_EQ(line.rfind("###", 0), std::string::npos) << line;
}

TEST(Enumerations, RerunRefusesANameTheNewTextAdds) {
    TempContent copy;
    // The changed module text is written to a copy, which keeps the shipped files intact for the
    // other tests.
    std::filesystem::copy(shipped_content(), copy.dir, std::filesystem::copy_options::recursive);
    Layer layer(copy.dir);
    layer.start();
    // Binary mode keeps the bytes as they are, so the rewritten module differs from the shipped
    // one only by the three added lines.
    std::ifstream in(shipped_content() / "data/script_definition.tbl", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new text sets the ids after the guards of the first run are on.
    copy.write("data/script_definition",
               text + "FuncProp.brand_new = 99\nFuncProp.rename = 21\nEntityProp.brand_new = 5\n");
    layer.host.clear();
    layer.call("reload_script_data", {Value("data/script_definition")});
    EXPECT_FALSE(layer.get("FuncProp").table()->has(Value("brand_new")));
    EXPECT_EQ(layer.get("FuncProp.rename"), Value(21));
    EXPECT_EQ(layer.get("EntityProp.brand_new"), Value(5));
    // Of the three added lines only one is refused: FuncProp.brand_new is absent from a guarded
    // table. FuncProp.rename is already held and becomes 21, and EntityProp is open and takes its
    // new name.
    EXPECT_EQ(layer.host.console, std::vector<std::string>{"###try to add new index: \tbrand_new"});
    EXPECT_EQ(layer.host.forbidden, 1);
}

TEST(Enumerations, MountEquipmentTableIsCompleteOnFirstStart) {
    Layer layer;
    layer.start();
    const Value list = layer.get("TableHorseEquipIDToAttrID");
    ASSERT_TRUE(list.is_table());
    ASSERT_EQ(list.table()->length(), 4u);
    // Length and size agree only when the table has no keys besides the list entries 1 to 4.
    EXPECT_EQ(list.table()->size(), 4u);
    const Table& entity = *layer.get("EntityProp").table();
    for (int slot = 1; slot <= 4; ++slot) {
        const Value rec = list.table()->get(slot);
        ASSERT_TRUE(rec.is_table()) << slot;
        EXPECT_EQ(rec.table()->get("EquipID"), Value(slot));
        // For slot 2 and the field Level this leads to attr_horse_equip2_level, whose id in
        // EntityProp the record must hold.
        const std::string base = "attr_horse_equip" + std::to_string(slot);
        for (const auto& [field, suffix] : {std::pair{"Level", "_level"}, {"Star", "_star"}, {"Exp", "_exp"}}) {
            const Value id = rec.table()->get(field);
            // Checked before the comparison because two absent values would be equal and let a
            // missing field pass.
            EXPECT_TRUE(id.is_number()) << slot << field;
            EXPECT_EQ(id, entity.get(std::string_view(base + suffix))) << slot << field;
        }
    }
}

TEST(Enumerations, ItemPropMustBeATableBeforeTheGuards) {
    Layer layer;
    // Emptied before the runtime starts, so the module meets no table when it comes to put the
    // guards on.
    layer.rt->set_global("ItemProp", Value());
    layer.rt->start();
    try {
        layer.call("main_initialize");
        // Reached only when the call returns normally; the expected error jumps past it to the
        // handler.
        FAIL() << "start-up went on without ItemProp";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("data/script_definition: ItemProp is not a table"), std::string::npos)
            << e.what();
    }
    // A module that failed part way must not count as loaded.
    EXPECT_FALSE(layer.rt->loaded("data/script_definition"));
}

TEST(Enumerations, ExecutableGetsFuncPropRename) {
    // The executable has its own runtime, so it prints the shipped id 20 whatever the tests above
    // wrote to FuncProp.
    const auto [status, out] = run_executable({"get", "FuncProp.rename"});
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "=> 20\n");
}

}  // namespace
