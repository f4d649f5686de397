// The colour-run markup of display texts: an opening mark, a colour letter, the run's text and a
// closing mark. The rich-text splitter of "script/common_fun" cuts such texts into coloured segments;
// the modules that write texts for it (the top notes of the chat lines) use the same letters.
#pragma once

#include <string>

#include "gamelayer/value.hpp"

namespace gamelayer::native::rich_text {

// The colour letters the splitter knows; any other letter opens a white run.
inline constexpr char kRed = 'r';
inline constexpr char kGreen = 'g';
inline constexpr char kBlue = 'b';
inline constexpr char kGold = 'j';
inline constexpr char kYellow = 'y';
inline constexpr char kOrange = 'o';
inline constexpr char kWhite = 'w';

// The letters of markup are ASCII letters only: a byte of a multi-byte character never is one.
inline bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A text argument: a text as it is, a number in its decimal text, anything else empty.
inline std::string text_arg(const Value& v) {
    if (v.is_text()) return v.str();
    if (v.is_number()) return number_text(v.number());
    return {};
}

}  // namespace gamelayer::native::rich_text
