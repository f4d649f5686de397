// The client configuration accessors of "data-a/gameconf".
//
// The data file holds the fixed entries of `gameconf`; this part adds get_ip and the three service
// addresses. Every address comes from the deployment settings `gamelayer_settings` (module
// "settings"), read by its global name: at load time for the three addresses, on every call for
// get_ip.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "modules/modules.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

constexpr std::string_view kSettings = "gamelayer_settings";

// The text of a setting, or nothing when the settings lack it (or hold something else).
Value setting(Runtime& rt, std::string_view key) {
    const Value settings = rt.global(kSettings);
    const Value v = settings.is_table() ? settings.table()->get(key) : Value();
    return v.is_text() ? v : Value();
}

std::string required_setting(Runtime& rt, std::string_view key) {
    const Value v = setting(rt, key);
    if (v.is_nil())
        throw Error("data-a/gameconf: the setting " + std::string(kSettings) + "." + std::string(key) +
                    " is missing or not a text");
    return v.str();
}

constexpr std::array<std::string_view, 6> kServerSettings = {"game_server_a", "game_server_b", "game_server_c",
                                                             "game_server_d", "game_server_e", "game_server_f"};
enum Group { A, B, C, D, E, F };

// The channel group of a channel id, tested in this order; any other id (or a non-number) is E.
Group channel_group(const Value& channel) {
    if (!channel.is_number()) return E;
    const double id = channel.number();
    auto in = [id](std::initializer_list<double> ids) {
        for (double v : ids)
            if (id == v) return true;
        return false;
    };
    if (in({12, 44})) return A;
    if (in({30, 41, 42, 40, 46, 115})) return B;
    if (id == 29 || (id >= 37 && id <= 39) || id == 119) return C;
    if (in({51, 52, 53, 54, 55, 56, 57, 59, 60, 62, 63})) return D;
    if (in({61, 122})) return E;
    if (in({111, 112, 113})) return F;
    if (id == 58) return D;
    return E;
}

// gameconf.get_ip(channelID): the game server address of the channel's group.
Values get_ip(Runtime& rt, const Values& args) {
    const std::string_view key = kServerSettings[channel_group(arg(args, 0))];
    const Value address = setting(rt, key);
    if (address.is_nil()) {
        rt.log_error({Value("gameconf.get_ip, missing setting:"), Value(key)});
        return {Value("")};
    }
    return {address};
}

}  // namespace

void gameconf(Runtime& rt) {
    for (std::string_view key : kServerSettings) required_setting(rt, key);
    static constexpr FunctionRow kFunctions[] = {{"get_ip", get_ip}};
    Table& conf = register_members(rt, "gameconf", kFunctions);
    conf.set(Value("appstore_rechargeVerifyURL"),
             Value("http://" + required_setting(rt, "game_server_d") + "/vask-ams/payment/callback/iosregion"));
    conf.set(Value("ozu_invitefriend_giftURL"),
             Value("http://" + required_setting(rt, "invite_gift_host") + "/vask-ams/payment/callback/fbaward"));
    conf.set(Value("zipRes_download_url"), Value("http://" + required_setting(rt, "download_host") + "/res.zip"));
}

}  // namespace gamelayer::native
