// A started layer for the NPC dialogue tests: texts of its own for the module's keys, helpers that
// write the store as the host would, and the host's lines of a call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

namespace gamelayer::testing {

struct NpcFunTest : ::testing::Test {
    Layer layer;

    void SetUp() override {
        layer.start();
        ASSERT_TRUE(layer.host.errors.empty()) << plain_text(layer.host.errors[0][0]);
        TableRef texts = Table::make();
        for (const char* key : {"npc_fun1", "npc_fun2", "npc_fun3", "npc_fun4", "npc_fun5", "npc_fun6", "npc_fun7",
                                "npc_fun8", "npc_fun_129_1", "npc_fun_129_2"})
            texts->set(Value(key), Value(std::string("T:") + key));
        layer.rt->set_global("text_info", Value(texts));
        layer.host.clear();
    }

    // Forgets what the host stored for the hero and the activities, and what it saw.
    void reset() {
        layer.call("gdtolvik.clear_module", {"activity"});
        layer.call("gdtolvik.clear_module", {"hero"});
        layer.host.clear();
    }

    // The store as the host writes it.
    void data(const char* module, const Value& key, const Value& v) { layer.call("gdtolvik.set_data", {module, key, v}); }
    void sub_data(const char* module, const std::string& sub, const Value& id, const char* key, const Value& v) {
        layer.call("gdtolvik.set_sub_data", {module, sub, id, key, v});
    }
    // A hero property by its EntityProp name.
    void hero_prop(const char* name, const Value& v) {
        data("hero", "prop_" + plain_text(layer.get(std::string("EntityProp.") + name)), v);
    }
    void world_int(const Value& id, double index, const Value& v) {
        sub_data("activity", "world_int_prop_" + plain_text(id), index, "world_prop", v);
    }
    void world_text(double id, const Value& v) {
        sub_data("activity", "world_string_prop_" + number_text(id), 0, "world_prop", v);
    }
    void game_version(double v) { layer.get("gameconf").table()->set(Value("gameVersion"), Value(v)); }

    // The first result of a call.
    Value first(std::string_view name, const Values& args) { return arg(layer.call(name, args), 0); }

    // What the host saw during a call, in its console form ("info: ...", "event ...", "send ...", "note ...").
    std::vector<std::string> lines_of(std::string_view name, const Values& args) {
        layer.host.clear();
        layer.call(name, args);
        return layer.host.lines;
    }
};

}  // namespace gamelayer::testing
