// The message-traffic recorder: counting, the bests, the reset and the report address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/fake_host.hpp"

namespace gamelayer::testing {
namespace {

// Feeds named message sizes to record.msgsizerecord and checks both the running counters in
// msgusingsize and the address that record.saveRecord returns. The fixture publishes
// gamelayer_settings, loads the module and wraps these calls, so a test reads as report, look,
// save. A save reports what was counted since the last start and then clears it, so counters have
// to be read before the save, and the next save begins from zero. The fake host gathers error and
// console lines across calls, and tests clear those lists where earlier lines would get in the
// way.
constexpr const char* kServer = "http://report.test:81";

std::string address(const std::string& query) { return std::string(kServer) + "/vask-gm/test/traffic?" + query; }

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct Recorder : ::testing::Test {
    Layer layer;
    void SetUp() override {
        set_server(Value(kServer));
        layer.rt->load("script/__record");
    }
    // Replaces the whole gamelayer_settings table, so report_server is its only key afterwards.
    // Tests call it again after the module has loaded, and the next save already uses the new
    // value.
    void set_server(Value server) {
        TableRef settings = Table::make();
        settings->set(Value("report_server"), std::move(server));
        layer.rt->set_global("gamelayer_settings", Value(settings));
    }
    // Checks only that the call returns nothing. Errors are left to the caller, because the bad
    // reports go through here too.
    void record(const Value& name, const Value& size) {
        EXPECT_TRUE(layer.call("record.msgsizerecord", {name, size}).empty());
    }
    // The count check does not stop the test, so an empty result list has to be caught before
    // out[0] is read.
    std::string save() {
        const Values out = layer.call("record.saveRecord");
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? std::string() : out[0].str();
    }
    // Totals and messages share one table: the keys with a leading underscore are totals, the
    // others are message names.
    Value counter(const std::string& path) const { return layer.get("msgusingsize." + path); }
};

TEST_F(Recorder, CountsMessagesOfOneNameAndTheTotals) {
    record("MsgLogin", 5);
    // Three moves add 10 + 20 + 30 = 60; with the login's 5 the total is 65 over 4 messages.
    for (int size : {10, 20, 30}) record("MsgMove", size);
    EXPECT_EQ(counter("MsgMove.cnt"), Value(3));
    EXPECT_EQ(counter("MsgMove.size"), Value(60));
    EXPECT_EQ(counter("MsgMove.name"), Value("MsgMove"));
    EXPECT_EQ(counter("MsgLogin.cnt"), Value(1));
    EXPECT_EQ(counter("_cnt"), Value(4));
    EXPECT_EQ(counter("_size"), Value(65));
    EXPECT_EQ(save(), address("recordtime=0&sizeall=65&cntall=4&maxsizemsgname=MsgMove&size=60&maxcntmsgname=MsgMove&cnt=3"));
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(Recorder, NumbersInTheAddressUseTheNumberForm) {
    // 1.5 and 2.25 add up to exactly 3.75 in binary, so the text needs no rounding.
    record("MsgA", 1.5);
    record("MsgA", 2.25);
    EXPECT_EQ(save(), address("recordtime=0&sizeall=3.75&cntall=2&maxsizemsgname=MsgA&size=3.75&maxcntmsgname=MsgA&cnt=2"));
    // A sum this large must still be written digit by digit, without an exponent. cntall=1 also
    // shows that the save above dropped both MsgA reports.
    record("MsgB", 99999999999999);
    EXPECT_EQ(save(), address("recordtime=0&sizeall=99999999999999&cntall=1&maxsizemsgname=MsgB&size=99999999999999"
                              "&maxcntmsgname=MsgB&cnt=1"));
}

// Only a strictly greater count or size takes the place; the walk meets names in the order they
// were first counted.
TEST_F(Recorder, BestsNeedAStrictlyGreaterValue) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> messages;
        const char* query;
    };
    // In the second case MsgA sums to 11 and MsgB to 31, so MsgB is heaviest, while both counts
    // are 2 and MsgA, counted first, keeps that place. In the last case the best size starts at 0
    // with an empty name, which a size of 0 cannot beat, but a count of 1 does beat 0.
    const std::vector<Case> cases = {
        {"tie in count and size", {{"MsgA", 4}, {"MsgB", 4}},
         "recordtime=0&sizeall=8&cntall=2&maxsizemsgname=MsgA&size=4&maxcntmsgname=MsgA&cnt=1"},
        {"tie in count, heavier second", {{"MsgA", 10}, {"MsgB", 30}, {"MsgA", 1}, {"MsgB", 1}},
         "recordtime=0&sizeall=42&cntall=4&maxsizemsgname=MsgB&size=31&maxcntmsgname=MsgA&cnt=2"},
        {"more frequent second, tie in size", {{"MsgA", 6}, {"MsgB", 3}, {"MsgB", 3}},
         "recordtime=0&sizeall=12&cntall=3&maxsizemsgname=MsgA&size=6&maxcntmsgname=MsgB&cnt=2"},
        {"zero sizes never become the heaviest", {{"MsgA", 0}, {"MsgB", 0}},
         "recordtime=0&sizeall=0&cntall=2&maxsizemsgname=&size=0&maxcntmsgname=MsgA&cnt=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, size] : c.messages) record(name, size);
        // This save also resets the recorder, so the next case starts with no messages.
        EXPECT_EQ(save(), address(c.query));
    }
}

TEST_F(Recorder, SaveRightAfterAResetReportsZerosAndWritesTheTotalKeys) {
    const std::string empty = address("recordtime=0&sizeall=0&cntall=0&maxsizemsgname=&size=0&maxcntmsgname=&cnt=0");
    const std::vector<std::string> total_keys = {"_begintime", "_cnt", "_size"};
    EXPECT_EQ(save(), empty) << "right after the module ran";
    // A save writes one console line for each key of the table. Both sides are sorted so that the
    // check does not depend on the order of the keys.
    EXPECT_EQ(sorted(layer.host.console), total_keys);

    record("MsgA", 3);
    record("MsgB", 4);
    layer.host.console.clear();
    save();
    EXPECT_EQ(sorted(layer.host.console), sorted({"_begintime", "_cnt", "_size", "MsgA", "MsgB"}));

    layer.host.console.clear();
    EXPECT_EQ(save(), empty) << "right after a save";
    EXPECT_EQ(sorted(layer.host.console), total_keys);
    // The reset removes the entry of a message altogether instead of setting it to zero.
    EXPECT_FALSE(counter("MsgA").truthy());
    EXPECT_TRUE(layer.host.errors.empty());
    EXPECT_TRUE(layer.host.infos.empty()) << "the key lines go to the console, not the log";
}

TEST_F(Recorder, ElapsedTimeFollowsTheClockInWholeSeconds) {
    EXPECT_EQ(counter("_begintime"), Value(1000000));
    // The fraction is dropped from the clock itself: the first save gives 42 and restarts at
    // 1000042. From there 1000050.5 gives 8, where a start kept at 1000042.75 would leave only
    // 7.75.
    layer.clock_value = 1000042.75;
    record("MsgA", 1);
    EXPECT_EQ(save(), address("recordtime=42&sizeall=1&cntall=1&maxsizemsgname=MsgA&size=1&maxcntmsgname=MsgA&cnt=1"));
    EXPECT_EQ(counter("_begintime"), Value(1000042));
    layer.clock_value = 1000050.5;
    EXPECT_EQ(save(), address("recordtime=8&sizeall=0&cntall=0&maxsizemsgname=&size=0&maxcntmsgname=&cnt=0"));
}

TEST_F(Recorder, MessageNamesArePercentEncodedInTheAddress) {
    // Letters, digits and - . _ ~ stay as they are. Everything else is encoded byte by byte in
    // UTF-8, so the one letter ệ becomes the three groups %E1%BB%87.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"MsgGetOtherPlayerDataRequest", "MsgGetOtherPlayerDataRequest"},
        {"a-b._~c_9", "a-b._~c_9"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"x?y#z+%/", "x%3Fy%23z%2B%25%2F"},
        {"Việt", "Vi%E1%BB%87t"},
    };
    for (const auto& [name, encoded] : cases) {
        SCOPED_TRACE(name);
        record(name, 2);
        const std::string n = encoded;
        EXPECT_EQ(save(), address("recordtime=0&sizeall=2&cntall=1&maxsizemsgname=" + n + "&size=2&maxcntmsgname=" + n +
                                  "&cnt=1"));
        // With a single message counted, its name is the last line the save writes, after the
        // totals.
        EXPECT_EQ(layer.host.console.back(), name) << "the console line shows the name unchanged";
    }
}

TEST_F(Recorder, AMissingReportServerLogsOneErrorAndLeavesTheServerPartEmpty) {
    const std::vector<std::pair<const char*, Value>> cases = {
        {"report_server missing", Value()},
        {"report_server not a text", Value(8080)},
    };
    const std::string query = "/vask-gm/test/traffic?recordtime=0&sizeall=0&cntall=0&maxsizemsgname=&size=0&maxcntmsgname=&cnt=0";
    for (const auto& [what, server] : cases) {
        SCOPED_TRACE(what);
        layer.host.errors.clear();
        set_server(server);
        EXPECT_EQ(save(), query);
        EXPECT_EQ(layer.host.errors.size(), 1u);
    }
    // Here the settings table itself is gone, not just its key; the outcome must be the same
    // single error and bare path.
    layer.host.errors.clear();
    layer.rt->set_global("gamelayer_settings", Value());
    EXPECT_EQ(save(), query);
    EXPECT_EQ(layer.host.errors.size(), 1u);
}

TEST_F(Recorder, TheShippedSettingsGiveTheServer) {
    // Removes the fixture's server first, so that only the loaded settings can supply the one
    // checked below.
    layer.rt->set_global("gamelayer_settings", Value());
    layer.rt->load("settings");
    const Value server = layer.get("gamelayer_settings.report_server");
    ASSERT_TRUE(server.is_text());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(save().rfind(server.str() + "/vask-gm/test/traffic?recordtime=0&", 0), 0u);
    EXPECT_TRUE(layer.host.errors.empty());
}

TEST_F(Recorder, BadReportsAreLoggedAndCountNothing) {
    struct Case {
        const char* what;
        Value name;
        Value size;
    };
    // A message named like a total would overwrite that total in the shared table, and a NaN would
    // turn the size sum into NaN for good. The text "10" is refused rather than converted.
    const std::vector<Case> cases = {
        {"no name", Value(), 10},
        {"a number as name", 42, 10},
        {"total key _size", "_size", 10},
        {"total key _cnt", "_cnt", 10},
        {"total key _begintime", "_begintime", 10},
        {"no size", "MsgA", Value()},
        {"a text as size", "MsgA", "10"},
        {"NaN as size", "MsgA", std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer.host.errors.clear();
        record(c.name, c.size);
        EXPECT_EQ(layer.host.errors.size(), 1u);
        // There is no save between the cases, so anything counted by an earlier one would still
        // show here.
        EXPECT_EQ(counter("_cnt"), Value(0));
        EXPECT_EQ(counter("_size"), Value(0));
        EXPECT_EQ(counter("_begintime"), Value(1000000));
        EXPECT_FALSE(counter("MsgA").truthy());
    }
}

TEST_F(Recorder, AReloadStartsTheCountAfresh) {
    const Value before = layer.rt->global("record");
    record("MsgA", 7);
    // Moves the clock before the reload, so the new start time can be told from the old 1000000.
    layer.clock_value = 1000100;
    layer.rt->reload("script/__record");
    EXPECT_NE(layer.rt->global("record"), before);
    EXPECT_EQ(counter("_cnt"), Value(0));
    EXPECT_EQ(counter("_begintime"), Value(1000100));
    EXPECT_FALSE(counter("MsgA").truthy());
}

}  // namespace
}  // namespace gamelayer::testing
