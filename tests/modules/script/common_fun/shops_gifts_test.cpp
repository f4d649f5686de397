// Shop and gift queries of script/common_fun, with the friend-invitation hours in a pinned time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "pinned_layer.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Shops 9 and 4 both sell item 600 under buy type 1 and come in that order: the walk goes by id.
constexpr std::string_view kRows = R"(
gdShops = {
	[9] = {items = {{sid = 600, buytype = 1, price = {new = 9}}}},
	[1] = {itemcnt = 2, items = {
		{sid = 500, buytype = 3, price = {new = 30, old = 40}},
		{sid = 501, buytype = 3},
		{sid = 502, buytype = 3, price = {old = 9}},
	}},
	[2] = {items = {
		{sid = 500, buytype = 3, price = {new = 99}},
		{sid = 501, buytype = 3, price = {new = 12}},
		{sid = 500, buytype = 4, price = {new = 7}},
		{sid = 502, buytype = 3, price = {new = 5}},
	}},
	[3] = "not a shop",
	[4] = {items = {{sid = 600, buytype = 1, price = {new = 4}}}},
	[17] = {itemcnt = 3, items = {
		{sid = 40081, level = 1, price = {new = 100, old = 150}},
		{sid = 30046, level = 2},
		{price = {}},
	}},
}
gdGiftPacks = {[43] = {items = {{iid = 4, count = 100}, {count = 2, job = {60001, 60002}}}}, [44] = {}}
gdActivityGift = {
	[10] = {rewards = {{datax = 60, datay = 20, reborn = 1}, {datax = 70}}},
	[11] = {rewards = {{datax = 21, datay = 20, reborn = 3}}},
}
gdRepayReward = {[1000] = {}, [1001] = {}, [1500] = {}, [1999] = {}, [2000] = {}, [2001] = {}, ["1500"] = {}}
)";

const std::string kNoShop = "g_get_shop_data, unknown shopID:\t";
const std::string kNoGift = "g_get_gift_data, unknown giftID:\t";
const std::string kNoActivityGift = "g_get_activity_gift_data, unknown giftID:\t";

using ShopGiftQueries = PinnedQueryTest;

TEST_F(ShopGiftQueries, EveryQueryGivesItsResultsDefaultsAndLines) {
    use_rows(kRows);
    run({
        {"g_get_shop_data", {1}, {row("gdShops", 1)}, {}},
        {"g_get_shop_data", {99}, {Value()}, {kNoShop + "99"}},
        {"g_get_shop_data", {"1"}, {Value()}, {kNoShop + "1"}},
        {"g_get_gift_data", {43}, {row("gdGiftPacks", 43)}, {}},
        {"g_get_gift_data", {45}, {Value()}, {kNoGift + "45"}},
        {"g_get_activity_gift_data", {10}, {row("gdActivityGift", 10)}, {}},
        {"g_get_activity_gift_data", {12}, {Value()}, {kNoActivityGift + "12"}},

        // The guild shop (17): only an entry with a price counts.
        {"g_get_guild_shop_item_count", {}, {3}, {}},
        {"g_get_guild_shop_item_data", {1}, {40081, 100, 1}, {}},
        {"g_get_guild_shop_item_data", {2}, {0, 0, 0}, {}},
        {"g_get_guild_shop_item_data", {3}, {0, 0, 0}, {}},
        {"g_get_guild_shop_item_data", {4}, {0, 0, 0}, {}},
        {"g_get_guild_shop_item_data", {"1"}, {0, 0, 0}, {}},
        {"g_get_guild_shop_item_data", {}, {0, 0, 0}, {}},

        // The activation gift (43): a line that names its item by job has no item id.
        {"g_get_activation_gift_item_count", {}, {2}, {}},
        {"g_get_activation_gift_item_data", {1}, {4, 100}, {}},
        {"g_get_activation_gift_item_data", {2}, {0, 2}, {}},
        {"g_get_activation_gift_item_data", {3}, {0, 0}, {}},

        // The prize steps of the competitions 10, 11 and 12 (the last without a record).
        {"g_get_level_sport_gift_data", {1}, {60, 20, 1}, {}},
        {"g_get_level_sport_gift_data", {2}, {70, 0, 0}, {}},
        {"g_get_level_sport_gift_data", {3}, {0, 0, 0}, {}},
        {"g_get_mount_sport_gift_data", {1}, {21, 20}, {}},
        {"g_get_mount_sport_gift_data", {2}, {0, 0}, {}},
        {"g_get_stone_sport_gift_data", {1}, {0, 0}, {kNoActivityGift + "12"}},

        // Price by item and buy type: the first entry with a price, shops by ascending id; no line.
        {"g_get_shop_item_price_by_sid", {500, 3}, {30}, {}},
        {"g_get_shop_item_price_by_sid", {501, 3}, {12}, {}},
        {"g_get_shop_item_price_by_sid", {502, 3}, {0}, {}},
        {"g_get_shop_item_price_by_sid", {500, 4}, {7}, {}},
        {"g_get_shop_item_price_by_sid", {500, 5}, {0}, {}},
        {"g_get_shop_item_price_by_sid", {600, 1}, {4}, {}},
        {"g_get_shop_item_price_by_sid", {40081, 6}, {0}, {}},
        {"g_get_shop_item_price_by_sid", {"500", 3}, {0}, {}},
        {"g_get_shop_item_price_by_sid", {500}, {0}, {}},
        {"g_get_shop_item_price_by_sid", {}, {0}, {}},

        // Repay rewards of a band: n < key < n + 1000, both ends out.
        {"g_activity_gift_count", {1000}, {3}, {}},
        {"g_activity_gift_count", {999}, {3}, {}},
        {"g_activity_gift_count", {2000}, {1}, {}},
        {"g_activity_gift_count", {0}, {0}, {}},
        {"g_activity_gift_count", {"1000"}, {0}, {}},
        {"g_activity_gift_count", {}, {0}, {}},
    });
}

TEST_F(ShopGiftQueries, MissingFixedRecordsLogOnce) {
    use_rows(R"(gdShops = {} gdGiftPacks = {[43] = {items = "none"}} gdActivityGift = nil gdRepayReward = 7)");
    run({
        {"g_get_guild_shop_item_count", {}, {0}, {kNoShop + "17"}},
        {"g_get_guild_shop_item_data", {1}, {0, 0, 0}, {kNoShop + "17"}},
        {"g_get_shop_item_price_by_sid", {500, 3}, {0}, {}},
        {"g_get_activation_gift_item_count", {}, {0}, {}},
        {"g_get_activation_gift_item_data", {1}, {0, 0}, {}},
        {"g_get_level_sport_gift_data", {1}, {0, 0, 0}, {kNoActivityGift + "10"}},
        {"g_get_mount_sport_gift_data", {1}, {0, 0}, {kNoActivityGift + "11"}},
        {"g_activity_gift_count", {1000}, {0}, {}},
    });
    use_rows(R"(gdGiftPacks = {})");
    run({
        {"g_get_activation_gift_item_count", {}, {0}, {kNoGift + "43"}},
        {"g_get_activation_gift_item_data", {1}, {0, 0}, {kNoGift + "43"}},
    });
}

// 10 January 2015 in UTC+7: 12:00 is 05:00 UTC.
constexpr double kNoonUtc7 = 1420848000 + 5 * 3600;

struct InviteCase {
    Value time;
    bool inside;
};

// The times around the four limits, as seconds from 12:00 local time.
std::vector<InviteCase> invite_cases(double noon) {
    const double m = 60;
    return {
        {noon - 1, false},
        {noon, true},
        {noon + 90 * m, true},  // 13:30:00
        {noon + 90 * m + 1, false},
        {noon + 510 * m - 1, false},  // 20:29:59
        {noon + 510 * m, true},
        {noon + 600 * m, true},  // 22:00:00
        {noon + 600 * m + 1, false},
        {noon + 86400, false},  // the next day
        {number_text(noon + 30 * m), true},
    };
}

void expect_invite_hours(Layer& layer, const std::vector<InviteCase>& cases) {
    for (const InviteCase& c : cases) {
        SCOPED_TRACE(literal_text(c.time));
        layer.host.clear();
        EXPECT_EQ(layer.call("g_get_InviteFriend_time_", {c.time}), Values{c.inside});
        const double n = c.time.is_number() ? c.time.number() : std::stod(c.time.str());
        EXPECT_EQ(layer.host.lines, std::vector<std::string>{"info: !@now time is " + number_text(n)});
    }
}

TEST_F(ShopGiftQueries, InviteHoursInTheDevicesTimeZone) {
    expect_invite_hours(layer, invite_cases(kNoonUtc7));
    // Without a time, or with one that reads as no number: false, and no line.
    for (const Values& args : {Values{}, Values{Value()}, Values{false}, Values{"noon"}, Values{Value(true)}}) {
        layer.host.clear();
        EXPECT_EQ(layer.call("g_get_InviteFriend_time_", args), Values{false});
        EXPECT_TRUE(layer.host.lines.empty());
    }
}

struct InviteInUtc : PinnedQueryTest {
    void SetUp() override {
        utc_offset = 0;
        PinnedQueryTest::SetUp();
    }
};

TEST_F(InviteInUtc, TheHoursMoveWithTheZone) {
    expect_invite_hours(layer, invite_cases(1420848000 + 12 * 3600));
    EXPECT_EQ(layer.call("g_get_InviteFriend_time_", {kNoonUtc7}), Values{false});
}

// Without a zone of its own the layer follows the system's local time zone.
struct InviteInSystemZone : PinnedQueryTest {
    std::optional<std::string> saved_tz;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_tz = tz;
        setenv("TZ", "ICT-7", 1);
        tzset();
        utc_offset.reset();
        PinnedQueryTest::SetUp();
    }
    void TearDown() override {
        if (saved_tz)
            setenv("TZ", saved_tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

TEST_F(InviteInSystemZone, TheHoursAreLocal) { expect_invite_hours(layer, invite_cases(kNoonUtc7)); }

}  // namespace
