// The node unit names of "script/layer_data": which node unit a screen layer id stands for, as a member
// of the module table layer_data (kept across reloads with whatever the host placed in it).
#include <utility>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

// Screen layer id -> node unit name.
constexpr std::pair<double, const char*> kNodeUnitNames[] = {{12, "NodePetDesc"}};

// get_node_unit_name(layer id) -> the node unit name, or "" for a layer without one.
Values get_node_unit_name(Runtime&, const Values& a) {
    const Value& id = arg(a, 0);
    if (id.is_number())
        for (const auto& [layer, name] : kNodeUnitNames)
            if (layer == id.number()) return {Value(name)};
    return {Value("")};
}

constexpr FunctionRow kFunctions[] = {
    {"get_node_unit_name", get_node_unit_name},
};

}  // namespace

void layer_data(Runtime& rt) { register_members(rt, "layer_data", kFunctions); }

}  // namespace gamelayer::native
