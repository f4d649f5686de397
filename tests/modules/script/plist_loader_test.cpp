// The sprite-sheet lists by screen group: counts, files and the logged failure for an unknown group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

class SheetLists : public ShippedSuite {
protected:
    void SetUp() override { layer->host.clear(); }
    static std::vector<std::string> errors() { return layer->host.lines_with("error: "); }
};

// The rejected key follows the tab directly. A call without a key therefore logs this text alone,
// and false logs it with "false" added.
const std::string kUnknown = "get_plist_data failed, unknown key:\t";

}  // namespace

// An unknown group is an error and is logged once per call, while a bad position in a known group
// quietly gives an empty text. Positions start at 1 and must be numbers, so 0, "1" and one past
// the end are refused. On failure get_plist_data returns no result at all, where the other two
// return 0 or an empty text.
TEST_F(SheetLists, CountsAndFiles) {
    struct Case {
        const char* fn;
        Values args;
        Values want;
        std::vector<std::string> errors = {};
    };
    const Case cases[] = {
        {"get_plist_cnt", {"main"}, {7}},
        {"get_plist_cnt", {"login"}, {2}},
        {"get_plist_cnt", {"common"}, {1}},
        {"get_plist_cnt", {"battle"}, {0}, {kUnknown + "battle"}},
        {"get_plist_file", {"login", 2}, {"ui/login/login2.plist"}},
        {"get_plist_file", {"main", 7}, {"ui/gameui/wordimg.plist"}},
        {"get_plist_file", {"login", 3}, {""}},
        {"get_plist_file", {"login", 0}, {""}},
        {"get_plist_file", {"login", "1"}, {""}},
        {"get_plist_file", {"battle", 1}, {""}, {kUnknown + "battle"}},
        {"get_plist_data", {"battle"}, {}, {kUnknown + "battle"}},
        {"get_plist_data", {}, {}, {kUnknown}},
        {"get_plist_data", {false}, {}, {kUnknown + "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fn) + " " + literal_text(arg(c.args, 0)) + " " + literal_text(arg(c.args, 1)));
        // Clearing for each row keeps a line logged by one row out of the next row's comparison.
        layer->host.clear();
        EXPECT_EQ(layer->call(c.fn, c.args), c.want);
        EXPECT_EQ(errors(), c.errors);
    }
}

// Removes an entry from the returned list and then asks for the count again. If the script handed
// out its own table, the count would no longer be 2 and later tests on the shared layer would see
// the damage.
TEST_F(SheetLists, GroupListIsTheHostsOwnCopy) {
    const Values first = layer->call("get_plist_data", {"login"});
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(length(first[0]), 2u);
    EXPECT_EQ(first[0].table()->get(1), Value("ui/login/login1.plist"));
    first[0].table()->set(1, Value());  // what the host does to its list stays there
    EXPECT_EQ(layer->call("get_plist_cnt", {"login"}), Values{2});
    EXPECT_TRUE(errors().empty());
}
