// Checks shared by the tests of the logic modules that carry a list in their data file (the random
// names, the banned words): a reload assigns the list whole, and a list that is not a list of texts
// stops the load with a message that names it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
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

// A data file of a list module and the message of the error that loading it stops with ("" when it
// loads).
struct LoadCase {
    const char* text;
    const char* error;
};

inline void expect_load_errors(std::string_view module, std::initializer_list<LoadCase> cases) {
    for (const LoadCase& c : cases) {
        TempContent content;
        content.write(module, c.text);
        Layer layer(content.dir);
        layer.rt->start();
        std::string error;
        try {
            layer.rt->load(module);
        } catch (const Error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace gamelayer::testing
