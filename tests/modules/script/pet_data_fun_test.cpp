// The pet's built-in skills: field lookups and the feed through the host's addPetSkill.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// The layer is shared by the suite, so the recorder is placed and the host cleared before each
// test. Otherwise calls recorded by one test would be counted in the next.
class PetSkills : public ShippedSuite {
protected:
    void SetUp() override {
        place_recorders(*layer->rt, layer->host, {"pet_data_fun.addPetSkill"});
        layer->host.clear();
    }
};

}  // namespace

// Skills are numbered from 0 to 2. Number 3, an unknown field, the text "1" and a call without
// arguments all give one empty text, not nil or an empty result list.
TEST_F(PetSkills, FieldOfASkill) {
    struct Case {
        Values args;
        Value want;
    };
    const Case cases[] = {
        {{2, "name"}, "Bày hàng"},
        {{0, "res"}, "data-a/ui/ui_pet/pet_pickup_skill.png"},
        {{3, "name"}, ""},
        {{0, "icon"}, ""},
        {{"1", "name"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const Values got = layer->call("pet_data_fun.get_pet_skill", c.args);
        EXPECT_EQ(got, Values{c.want}) << literal_text(arg(c.args, 0)) << " " << literal_text(arg(c.args, 1));
    }
}

TEST_F(PetSkills, FeedGivesEachSkillOnce) {
    EXPECT_TRUE(layer->call("pet_data_fun.get_all_pet_skill").empty());
    // A reference, so it shows the host's list as it is. The lookups in the loop do not add to it,
    // because addPetSkill is the one recorded function.
    const auto& calls = layer->host.calls;
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, "pet_data_fun.addPetSkill");
        const Value number(static_cast<int>(i));
        // The setter's arguments are the number, then res, then name. Both texts are compared with
        // the lookup's own answers.
        EXPECT_EQ(calls[i].args, (Values{number, layer->call("pet_data_fun.get_pet_skill", {number, "res"})[0],
                                         layer->call("pet_data_fun.get_pet_skill", {number, "name"})[0]}));
    }
}

// The setter is placed before the reload and not again after it, so three calls show that it
// survived in the kept table.
TEST(PetSkillsReload, ModuleTableKeepsTheHostSetter) {
    Layer layer;
    layer.start();
    place_recorders(*layer.rt, layer.host, {"pet_data_fun.addPetSkill"});
    const Value before = layer.get("pet_data_fun");
    layer.call("reload_client_data");
    EXPECT_TRUE(layer.get("pet_data_fun").same_bits(before));
    layer.host.clear();
    layer.call("pet_data_fun.get_all_pet_skill");
    EXPECT_EQ(layer.host.calls.size(), 3u);
}
