// The store and the event bridge through the gamelayer executable's host commands.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer::testing;

namespace {

// The lines after start-up (start-up prints only info lines).
std::vector<std::string> session(const std::string& input) {
    const auto [status, out] = run_executable({"run"}, input);
    // EXPECT lets the session go on, so a failed run still gives its lines to the comparison in
    // the test.
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> lines;
    // rfind from position 0 matches only at the start, so a line with "info: " further on is kept.
    for (const std::string& l : split_lines(out))
        if (l.rfind("info: ", 0) != 0) lines.push_back(l);
    return lines;
}

TEST(StoreConsole, SubDataFollowsTheDotRule) {
    // The value is stored under "s.t" and "x.y" but found under "s_t" and "x_y", and the id list
    // shows "x_y" even when asked with the dotted name. Storing returns nothing, hence the bare
    // "=>".
    EXPECT_EQ(session("call gdtolvik.set_sub_data \"m\" \"s.t\" \"x.y\" \"k\" 5\n"
                      "call gdtolvik.get_sub_data \"m\" \"s_t\" \"x_y\" \"k\"\n"
                      "call gdtolvik.get_sub_id_vector \"m\" \"s.t\"\n"),
              (std::vector<std::string>{"=>", "=> 5", "=> \"x_y|\""}));
}

TEST(StoreConsole, EventLinesWriteTheRecordAndReachTheListener) {
    // Stand-ins for the two receivers: the notification bridge raises the event back to the host, whose
    // dispatcher line shows the record; the guide sends a message.
    EXPECT_EQ(session("set tknotification.on_tk_event g_dispatcherEvent\n"
                      "set tkguide {}\n"
                      "set tkguide.on_tk_event g_sendMessage\n"
                      "event msg_finish source=\"HandleMessageLoginResponse\" value_1=280 target=\"20001\"\n"
                      "event msg_finish value_1=0\n"
                      "call gdtolvik.get_sub_data \"event\" \"msg_finish\" 1 \"target\"\n"),
              (std::vector<std::string>{
                  "event msg_finish: source=HandleMessageLoginResponse target=20001 value_1=280",
                  "send msg_finish: nil nil nil nil nil",
                  "event msg_finish: source=HandleMessageLoginResponse target=20001 value_1=0",
                  "send msg_finish: nil nil nil nil nil",
                  "=> \"20001\"",
              }));
}

TEST(StoreConsole, RaisedEventsAndMessagesArePrinted) {
    // The second event gives only a source, so target and value_1 stay as the first event left
    // them. The 12345 of the message lands in the last of five printed places, after four nils.
    EXPECT_EQ(session("call g_dispatcherEvent \"ui_open\" \"FuncHandler\" \"GameUI\" \"BagPanel\"\n"
                      "call g_dispatcherEvent \"ui_open\" \"npc_talk_handler\"\n"
                      "call g_sendMessage \"MsgGetOtherPlayerDataRequest\" 12345\n"),
              (std::vector<std::string>{
                  "event ui_open: source=FuncHandler target=GameUI value_1=BagPanel",
                  "=>",
                  "event ui_open: source=npc_talk_handler target=GameUI value_1=BagPanel",
                  "=>",
                  "send MsgGetOtherPlayerDataRequest: nil nil nil nil 12345",
                  "=>",
              }));
}

TEST(StoreConsole, EventWithoutTheStoreFails) {
    // After clear_all the event command no longer finds the store, so the script must end with a
    // failing status.
    const auto [status, out] = run_executable({"run"}, "call gdtolvik.clear_all\nevent ui_open value_1=1\n");
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("fail: event: the store gdtolvik is not loaded"), std::string::npos) << out;
}

}  // namespace
