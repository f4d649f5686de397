// The client configuration gameconf and the frame-count module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

namespace {

// Runs the configuration module over settings written by the test, so the expected addresses do
// not depend on the shipped ones. ConfLayer puts both modules into a temporary folder and starts a
// runtime there; load() is a separate step that comes before ip() or a gameconf lookup, which lets
// a test catch its failure. The tests cover the server chosen for a channel, addresses built
// during the load, and a setting missing before or after it. The last test uses the shipped
// content instead, for the constants and timing texts.
const char* const kSettings =
    "gamelayer_settings = {\n"
    "\treport_server = \"http://report.test\",\n"
    "\tgame_server_a = \"srv-a\", game_server_b = \"srv-b\", game_server_c = \"srv-c\",\n"
    "\tgame_server_d = \"srv-d\", game_server_e = \"srv-e\", game_server_f = \"srv-f\",\n"
    "\tinvite_gift_host = \"gift.test:8081\",\n"
    "\tdownload_host = \"dl.test\",\n"
    "}\n";

// The shipped configuration module over settings of the test's own.
struct ConfLayer {
    // Declared before the layer, so the folder outlives it: members are destroyed in reverse
    // order.
    TempContent content;
    std::unique_ptr<Layer> layer;
    explicit ConfLayer(const std::string& settings = kSettings) {
        content.write("data-a/gameconf", read_file(shipped_content() / "data-a/gameconf.tbl"));
        content.write("settings", settings);
        // Built here and not in the initializer list, because both files must be written first.
        layer = std::make_unique<Layer>(content.dir);
        layer->rt->start();
    }
    void load() { layer->rt->load("data-a/gameconf"); }
    Value ip(const Value& channel) {
        const Values r = layer->call("gameconf.get_ip", {channel});
        // A wrong number of results becomes a text that equals no server name, so the comparison
        // fails without reading an empty list.
        return r.size() == 1 ? r[0] : Value("(not one result)");
    }
};

TEST(GameConf, ServerAddressByChannelGroup) {
    ConfLayer c;
    c.load();
    struct Case {
        Value channel;
        const char* want;
    };
    // The type of the channel counts: the number 12 gives srv-a, the text "12" gives srv-e.
    // Unlisted numbers, nil and booleans also end at srv-e, without an error being logged.
    const std::vector<Case> cases = {
        {12, "srv-a"},  {44, "srv-a"},  {30, "srv-b"},  {40, "srv-b"},  {41, "srv-b"},  {42, "srv-b"},
        {46, "srv-b"},  {115, "srv-b"}, {29, "srv-c"},  {37, "srv-c"},  {38, "srv-c"},  {39, "srv-c"},
        {119, "srv-c"}, {36, "srv-e"},  {51, "srv-d"},  {57, "srv-d"},  {58, "srv-d"},  {59, "srv-d"},
        {63, "srv-d"},  {61, "srv-e"},  {122, "srv-e"}, {111, "srv-f"}, {112, "srv-f"}, {113, "srv-f"},
        {0, "srv-e"},   {200, "srv-e"}, {"12", "srv-e"}, {"abc", "srv-e"}, {Value(), "srv-e"}, {true, "srv-e"},
    };
    for (const Case& k : cases) EXPECT_EQ(c.ip(k.channel), Value(k.want)) << plain_text(k.channel);
    EXPECT_TRUE(c.layer->host.errors.empty());
}

TEST(GameConf, AddressesBuiltFromSettings) {
    ConfLayer c;
    c.load();
    EXPECT_EQ(c.layer->get("gameconf.appstore_rechargeVerifyURL"),
              Value("http://srv-d/vask-ams/payment/callback/iosregion"));
    EXPECT_EQ(c.layer->get("gameconf.ozu_invitefriend_giftURL"),
              Value("http://gift.test:8081/vask-ams/payment/callback/fbaward"));
    EXPECT_EQ(c.layer->get("gameconf.zipRes_download_url"), Value("http://dl.test/res.zip"));
}

TEST(GameConf, MissingSettingFailsTheLoadAndGetIpLogsAtCallTime) {
    {
        std::string settings = kSettings;
        // 13 is the length of "game_server_b". Only the key is renamed, so the settings still
        // parse and the failure comes from the missing name.
        settings.replace(settings.find("game_server_b"), 13, "other_setting");
        ConfLayer c(settings);
        try {
            c.load();
            FAIL() << "loaded without game_server_b";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("gamelayer_settings.game_server_b"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(c.layer->rt->loaded("data-a/gameconf"));
    }
    {
        ConfLayer c;
        c.load();
        // The setting is cleared after a successful load. get_ip reads it at call time, so it
        // answers an empty text and logs where the load would have thrown.
        c.layer->rt->global("gamelayer_settings").table()->set(Value("game_server_a"), Value());
        EXPECT_EQ(c.ip(12), Value(""));
        ASSERT_EQ(c.layer->host.errors.size(), 1u);
        EXPECT_EQ(c.layer->host.errors[0], (Values{"gameconf.get_ip, missing setting:", "game_server_a"}));
        // Channel 44 depends on the same setting as 12 and fails too; 51 uses game_server_d and
        // still works.
        EXPECT_EQ(c.ip(44), Value(""));
        EXPECT_EQ(c.ip(51), Value("srv-d"));
    }
}

TEST(GameConf, ShippedConstantsAndTimingTexts) {
    Layer layer;
    layer.start();
    const Value conf = layer.get("gameconf");
    ASSERT_TRUE(conf.is_table());
    const std::vector<std::pair<const char*, double>> numbers = {
        {"port", 7000},         {"height", 480},       {"width", 800},         {"mini", 0},
        {"gameVersion", 12},    {"dataVersion", 140},  {"svnVersion", 43000},  {"npcAnimRepeat", 9}};
    for (const auto& [key, want] : numbers) EXPECT_EQ(conf.table()->get(key), Value(want)) << key;
    EXPECT_TRUE(layer.call("gameconf.get_ip", {12})[0].is_text());
    // Timing texts: the first character is the frame count N, then N durations.
    std::size_t timings = 0;
    // Only keys with a dot hold timing texts. An ASSERT in here leaves the callback for that key,
    // not the test.
    conf.table()->for_each([&](const Value& k, const Value& v) {
        if (!k.is_text() || k.text().find('.') == std::string_view::npos) return;
        ++timings;
        ASSERT_TRUE(v.is_text()) << k.str();
        const std::string_view t = v.text();
        ASSERT_FALSE(t.empty()) << k.str();
        // ':' follows '9' in the character table, so as a first character it means ten:
        // ":2222222222" is one count and ten durations, 11 characters.
        for (char ch : t) EXPECT_TRUE(ch >= '0' && ch <= ':') << k.str();
        EXPECT_EQ(t.size(), static_cast<std::size_t>(t[0] - '0') + 1) << k.str() << " = " << t;
    });
    EXPECT_EQ(timings, 19u);
    EXPECT_EQ(conf.table()->get("horse.action.walk"), Value(":2222222222"));
}

}  // namespace
