// A check shared by the tests of the logic modules that carry a list in their data file (the random
// names, the banned words): a reload assigns the list whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/fake_host.hpp"

namespace gamelayer::testing {

// Spoils the global `name` (an extra key, then a value that is not a table), reruns `module` each
// time and expects the list as shipped again, in a new table.
inline void expect_reload_replaces_whole(std::string_view module, std::string_view name) {
    Layer layer;
    layer.start();
    const std::string shipped = literal_text(layer.get(name));
    const Value before = layer.get(name);
    before.table()->set(Value("extra"), Value("kept?"));
    layer.call("reload_script_data", {module});
    EXPECT_EQ(literal_text(layer.get(name)), shipped);
    EXPECT_FALSE(layer.get(name).same_bits(before));
    layer.rt->set_global(name, Value("not a table"));
    layer.call("reload_client_data");
    EXPECT_EQ(literal_text(layer.get(name)), shipped);
    EXPECT_TRUE(layer.host.errors.empty());
}

}  // namespace gamelayer::testing
