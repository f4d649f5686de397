// The node unit names, members of the module table layer_data.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

using LayerData = ShippedSuite;

TEST_F(LayerData, NodeUnitNameByLayer) {
    // Only the number 12 has a name. Its neighbours, the text "12" and nil give an empty text,
    // never nil.
    const struct {
        Value layer;
        const char* name;
    } cases[] = {{12, "NodePetDesc"}, {11, ""}, {13, ""}, {"12", ""}, {Value(), ""}};
    for (const auto& c : cases)
        EXPECT_EQ(layer->call("layer_data.get_node_unit_name", {c.layer}), Values{c.name}) << literal_text(c.layer);
    // The function is reachable only through the module table, not as a global of its own.
    EXPECT_TRUE(g("get_node_unit_name").is_nil());
}

TEST(LayerDataReload, TheModuleTableKeepsWhatTheHostPlacedInIt) {
    Layer layer;
    layer.start();
    const Value table = layer.get("layer_data");
    // Adds a host function to the live table. It would be lost if rerunning the module assigned a
    // new table instead of filling the existing one.
    place(*layer.rt, "layer_data.host_setter", [](Runtime&, const Values&) { return Values{Value("host")}; });
    layer.rt->reload("script/layer_data");
    EXPECT_EQ(layer.get("layer_data"), table);
    EXPECT_EQ(layer.call("layer_data.host_setter"), Values{"host"});
    EXPECT_EQ(layer.call("layer_data.get_node_unit_name", {12}), Values{"NodePetDesc"});
}

}  // namespace
