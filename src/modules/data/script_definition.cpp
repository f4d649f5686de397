// The guards of the property enumerations ("data/script_definition").
//
// The data file creates the enumerations and sets their ids; this part then guards the tables
// whose names are fixed, in this order, so that a rerun can change an id but never add a name.
// EntityProp stays open. ItemProp is the host's table and must exist before this module runs.
#include <array>
#include <string>
#include <string_view>

#include "modules/modules.hpp"

namespace gamelayer::native {

namespace {

constexpr std::array<std::string_view, 5> kGuarded = {"SceneProp", "ItemProp", "WorldProp", "GuildProp", "FuncProp"};

}  // namespace

void script_definition(Runtime& rt) {
    for (std::string_view name : kGuarded) {
        const Value table = rt.global(name);
        if (!table.is_table())
            throw Error("data/script_definition: " + std::string(name) + " is not a table" +
                        (name == "ItemProp" ? " (the host provides it before the enumerations load)" : ""));
        rt.call("disableTableNewIndexing", {table});
    }
}

}  // namespace gamelayer::native
