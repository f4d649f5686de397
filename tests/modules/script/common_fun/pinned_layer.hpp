// Query cases over a layer whose random generator gives the draws a test scripts and whose time
// zone is pinned, for the queries that draw at random or read a calendar date.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "gamelayer/modules.hpp"
#include "query_cases.hpp"

namespace gamelayer::testing {

struct PinnedQueryTest : QueryTest {
    // The time zone of the layer: seconds east of UTC (UTC+7 unless a test sets another before SetUp),
    // or none for the system's.
    std::optional<int> utc_offset = 7 * 3600;
    // The draws still to come, each in [0, 1); the layer's generator takes them in order and fails the
    // test when one more is asked for. Draws during start-up are not scripted.
    std::vector<double> draws;
    std::size_t drawn = 0;  // draws taken since the last script()

    void SetUp() override {
        RuntimeOptions o;
        o.modules = layer_modules();
        o.content_dir = shipped_content();
        o.clock = [this] { return layer.clock_value; };
        o.random = [this] { return next_draw(); };
        o.utc_offset = utc_offset;
        layer.rt = std::make_unique<Runtime>(o);
        install_fake_host(*layer.rt, layer.host);
        QueryTest::SetUp();
        armed_ = true;
    }

    void script(std::vector<double> next) {
        draws = std::move(next);
        drawn = 0;
    }

    // The draw that makes a uniform whole number from 1 to n come out as k.
    static double pick(int k, int n) { return (k - 0.5) / n; }

private:
    double next_draw() {
        if (!armed_) return 0;
        if (drawn >= draws.size()) {
            ADD_FAILURE() << "a draw more than scripted";
            return 0;
        }
        return draws[drawn++];
    }
    bool armed_ = false;
};

}  // namespace gamelayer::testing
