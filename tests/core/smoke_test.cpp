/*
 * Starts the shipped content on a fake host, expecting exactly 82 info lines and no errors.
 */
#include <gtest/gtest.h>

#include "support/fake_host.hpp"

using namespace gamelayer;
using namespace gamelayer::testing;

TEST(StartUp, ShippedContentStarts) {
    Layer layer;
    layer.start();
    EXPECT_EQ(layer.host.infos.size(), 82u);
    EXPECT_TRUE(layer.host.errors.empty());
}
