// The line-builder protocol: a small panel of text lines described to the host piece by piece, as a
// run of "lua_change" events raised through g_dispatcherEvent with the builder's source and target "".
// Value 1 is the op: 1 starts a line, 2 adds a piece (value 2 the text or number, value 3 the font
// size, value 4 the colour id), 3 ends the line (value 2 a flag of the builder, value 3 what the
// builder adds to its last line). A value that an op does not give is not written, so the event
// record keeps there what the previous "lua_change" left: the host reads only the slots of each op.
// Used by the quest tracker's task description, the activity status panel and the chat lines.
#pragma once

#include <string_view>

#include "gamelayer/runtime.hpp"
#include "gamelayer/value.hpp"

namespace gamelayer::native::line_builder {

inline constexpr std::string_view kEvent = "lua_change";

// The ops, as value 1.
inline constexpr int kStart = 1;
inline constexpr int kDoing = 2;
inline constexpr int kStop = 3;

// The colour ids of a piece; the host picks their colours.
inline constexpr int kWhite = 0;
inline constexpr int kGreen = 1;
inline constexpr int kYellow = 2;

// One "lua_change" event from `source` to target "", with values 1 to 5; a value left as nothing is
// not written and keeps the previous event's. The builders below raise their ops through it; the
// chat lines raise their display commands the same way.
inline void raise(Runtime& rt, std::string_view source, const Value& v1, const Value& v2 = {}, const Value& v3 = {},
                  const Value& v4 = {}, const Value& v5 = {}) {
    rt.call("g_dispatcherEvent", {Value(kEvent), Value(source), Value(""), v1, v2, v3, v4, v5});
}

// Starts a line; `flag` (value 2) only where the builder has one.
inline void start(Runtime& rt, std::string_view source, const Value& flag = {}) {
    raise(rt, source, Value(kStart), flag);
}

// Adds one piece to the current line: a text, or a number the host shows as its decimal text.
inline void add(Runtime& rt, std::string_view source, const Value& piece, double font_size, int colour) {
    raise(rt, source, Value(kDoing), piece, Value(font_size), Value(colour));
}

// Ends the current line with the builder's flag (value 2) and its extra value (value 3), where given.
inline void stop(Runtime& rt, std::string_view source, const Value& flag = {}, const Value& extra = {}) {
    raise(rt, source, Value(kStop), flag, extra);
}

}  // namespace gamelayer::native::line_builder
