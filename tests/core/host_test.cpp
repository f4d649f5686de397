// The host boundary: missing services are clear errors, extra services are placed by dotted name.
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

TEST(HostBoundary, MissingServiceIsAClearError) {
    Runtime rt;
    install(rt, HostServices{});
    for (const char* name : {"log.info", "log.error", "tknotification.addNote", "TKEvtDispatcher.dispatcher",
                             "TKMsgHandler.send", "index_forbidden"}) {
        try {
            rt.call(name, {Value("x")});
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "host service " + std::string(name) + " is not provided");
        }
    }
    EXPECT_THROW(rt.console("line"), Error);
    EXPECT_THROW(rt.call("main_initialize"), Error);  // the first log line has nowhere to go
}

TEST(HostBoundary, ExtraServicesArePlacedByDottedName) {
    Runtime rt;
    HostServices s;
    int calls = 0;
    s.extra.emplace_back("parse_prop.setId", [&calls](Runtime&, const Values&) -> Values { ++calls; return {}; });
    install(rt, s);
    rt.call("parse_prop.setId");
    EXPECT_EQ(calls, 1);
}
