// Shop and gift queries of "script/common_fun": the shop, gift pack and activity gift records, the
// guild shop's goods, the activation gift's items, the prize steps of the three competitions, the
// price of an item by buy type, the count of a band of repay rewards and the friend-invitation hours.
#include <ctime>
#include <optional>
#include <string>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rows.hpp"

namespace gamelayer::native {

namespace {

constexpr double kGuildShop = 17;
constexpr double kActivationGift = 43;
constexpr int kLevelSport = 10;  // the level competition
constexpr int kMountSport = 11;  // the pet competition
constexpr int kStoneSport = 12;  // the soul-stone competition

Value shop(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdShops", id, "g_get_shop_data, unknown shopID:");
}

Value gift(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdGiftPacks", id, "g_get_gift_data, unknown giftID:");
}

Value activity_gift(Runtime& rt, const Value& id) {
    return rows::find_logged(rt, "gdActivityGift", id, "g_get_activity_gift_data, unknown giftID:");
}

Value zero_or(const Value& row, std::string_view key) { return rows::field_or(row, key, Value(0)); }

// g_get_guild_shop_item_count(): itemcnt of the guild shop, 0 when missing.
Values g_get_guild_shop_item_count(Runtime& rt, const Values&) {
    return {zero_or(shop(rt, Value(kGuildShop)), "itemcnt")};
}

// g_get_guild_shop_item_data(index): item id, price charged and guild level of that entry of the guild
// shop's goods, each 0 when missing; an entry without a price gives 0, 0, 0.
Values g_get_guild_shop_item_data(Runtime& rt, const Values& a) {
    const Value entry = field(field(shop(rt, Value(kGuildShop)), Value("items")), arg(a, 0));
    const Value price = field(entry, Value("price"));
    if (price.is_nil()) return {Value(0), Value(0), Value(0)};
    return {zero_or(entry, "sid"), zero_or(price, "new"), zero_or(entry, "level")};
}

Value activation_items(Runtime& rt) { return field(gift(rt, Value(kActivationGift)), Value("items")); }

// g_get_activation_gift_item_count(): the number of lines of the activation gift.
Values g_get_activation_gift_item_count(Runtime& rt, const Values&) {
    const Value items = activation_items(rt);
    return {Value(items.is_table() ? static_cast<double>(items.table()->length()) : 0.0)};
}

// g_get_activation_gift_item_data(index): item id and count of that line, each 0 when missing (a line
// that names its item by job or gender has no item id).
Values g_get_activation_gift_item_data(Runtime& rt, const Values& a) {
    const Value line = field(activation_items(rt), arg(a, 0));
    return {zero_or(line, "iid"), zero_or(line, "count")};
}

Value prize_step(Runtime& rt, double gift_id, const Value& index) {
    return field(field(activity_gift(rt, Value(gift_id)), Value("rewards")), index);
}

// g_get_level_sport_gift_data(index): datax, datay and reborn of that prize step, each 0 when missing.
Values g_get_level_sport_gift_data(Runtime& rt, const Values& a) {
    const Value step = prize_step(rt, kLevelSport, arg(a, 0));
    return {zero_or(step, "datax"), zero_or(step, "datay"), zero_or(step, "reborn")};
}

// g_get_mount_sport_gift_data(index) and g_get_stone_sport_gift_data(index): datax and datay.
template <int GiftId>
Values sport_gift_data(Runtime& rt, const Values& a) {
    const Value step = prize_step(rt, GiftId, arg(a, 0));
    return {zero_or(step, "datax"), zero_or(step, "datay")};
}

// g_get_shop_item_price_by_sid(item id, buy type): the price charged at the first entry that sells the
// item under the buy type and has a price, shops in ascending id and goods in list order; 0 when none
// (a missing item id or buy type matches no entry).
Values g_get_shop_item_price_by_sid(Runtime& rt, const Values& a) {
    const Value shops = rt.global("gdShops");
    if (!shops.is_table()) return {Value(0)};
    const Value& sid = arg(a, 0);
    const Value& buytype = arg(a, 1);
    if (sid.is_nil() || buytype.is_nil()) return {Value(0)};
    for (const Value& id : shops.table()->sorted_keys()) {
        const Value items = field(shops.table()->get(id), Value("items"));
        if (!items.is_table()) continue;
        const std::size_t n = items.table()->length();
        for (std::size_t i = 1; i <= n; ++i) {
            const Value entry = items.table()->get(static_cast<double>(i));
            if (field(entry, Value("sid")) != sid || field(entry, Value("buytype")) != buytype) continue;
            const Value price = field(entry, Value("price"));
            if (!price.is_nil()) return {zero_or(price, "new")};
        }
    }
    return {Value(0)};
}

// g_activity_gift_count(band base n): how many number keys k of gdRepayReward lie in n < k < n + 1000.
// A base that is not a number counts nothing.
Values g_activity_gift_count(Runtime& rt, const Values& a) {
    const Value rewards = rt.global("gdRepayReward");
    const Value& base = arg(a, 0);
    if (!rewards.is_table() || !base.is_number()) return {Value(0)};
    const double low = base.number();
    const double high = low + 1000;
    double count = 0;
    rewards.table()->for_each([&](const Value& key, const Value&) {
        if (key.is_number() && key.number() > low && key.number() < high) ++count;
    });
    return {Value(count)};
}

// Seconds since the epoch of a wall-clock moment of a calendar day in the device's time zone: the
// runtime's UTC offset when it has one, else the system's local time zone.
double local_moment(const Runtime& rt, int year, int month, int day, int hour, int minute) {
    if (const auto offset = rt.options().utc_offset) {
        // Days from 1970-01-01 to the date in the proleptic Gregorian calendar.
        const int y = month <= 2 ? year - 1 : year;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const int yoe = y - era * 400;
        const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        const double days = static_cast<double>(era) * 146097 + doe - 719468;
        return days * 86400 + hour * 3600 + minute * 60 - *offset;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

// g_get_InviteFriend_time_(time): whether the time, in seconds since the epoch, falls into the
// friend-invitation hours of 10 January 2015, 12:00 to 13:30 and 20:30 to 22:00 local time, ends
// included. A missing time gives false; so does one that is neither a number nor a text of one
// (without a log line).
Values g_get_InviteFriend_time_(Runtime& rt, const Values& a) {
    const Value& given = arg(a, 0);
    if (!given.truthy()) return {Value(false)};
    const std::optional<double> time = to_number(given);
    if (!time) return {Value(false)};
    rt.log_info({Value("!@now time is " + number_text(*time))});
    const double t = *time;
    const bool noon = t >= local_moment(rt, 2015, 1, 10, 12, 0) && t <= local_moment(rt, 2015, 1, 10, 13, 30);
    const bool evening = t >= local_moment(rt, 2015, 1, 10, 20, 30) && t <= local_moment(rt, 2015, 1, 10, 22, 0);
    return {Value(noon || evening)};
}

constexpr FunctionRow kRows[] = {
    {"g_get_shop_data", rows::record_query<shop>},
    {"g_get_gift_data", rows::record_query<gift>},
    {"g_get_activity_gift_data", rows::record_query<activity_gift>},
    {"g_get_guild_shop_item_count", g_get_guild_shop_item_count},
    {"g_get_guild_shop_item_data", g_get_guild_shop_item_data},
    {"g_get_activation_gift_item_count", g_get_activation_gift_item_count},
    {"g_get_activation_gift_item_data", g_get_activation_gift_item_data},
    {"g_get_level_sport_gift_data", g_get_level_sport_gift_data},
    {"g_get_mount_sport_gift_data", sport_gift_data<kMountSport>},
    {"g_get_stone_sport_gift_data", sport_gift_data<kStoneSport>},
    {"g_get_shop_item_price_by_sid", g_get_shop_item_price_by_sid},
    {"g_activity_gift_count", g_activity_gift_count},
    {"g_get_InviteFriend_time_", g_get_InviteFriend_time_},
};

}  // namespace

void common_fun_shops_gifts(Runtime& rt) { register_globals(rt, kRows); }

}  // namespace gamelayer::native
