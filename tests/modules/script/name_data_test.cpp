// The random-name lists of script/name_data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_module.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

std::vector<std::string> entries(const Value& list) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= length(list); ++i) out.push_back(list.table()->get(static_cast<double>(i)).str());
    return out;
}

using ShippedNames = ShippedSuite;

// Three lists of one-word names, each long enough to draw from.
TEST_F(ShippedNames, ThreeListsOfOneWordNames) {
    for (const char* list : {"nameA", "nameB", "nameC"}) {
        SCOPED_TRACE(list);
        const Value names = at(g("gdNames"), {list});
        ASSERT_TRUE(names.is_table());
        EXPECT_GE(length(names), 10u);
        EXPECT_EQ(names.table()->size(), length(names));
        for (const std::string& name : entries(names)) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find(' '), std::string::npos) << name;
        }
    }
}

// No name the lists can make is refused by the shipped word filter.
TEST_F(ShippedNames, NoRandomNameIsABannedWord) {
    std::vector<std::string> given = entries(at(g("gdNames"), {"nameB"}));
    for (const std::string& n : entries(at(g("gdNames"), {"nameC"}))) given.push_back(n);
    for (const std::string& family : entries(at(g("gdNames"), {"nameA"})))
        for (const std::string& name : given)
            EXPECT_EQ(layer->call("g_get_string_permit", {family + name}), (Values{family + name, true}));
}

TEST(NameData, AReloadAssignsTheListsWhole) { expect_reload_replaces_whole("script/name_data", "gdNames"); }

}  // namespace
