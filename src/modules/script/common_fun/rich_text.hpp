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

}  // namespace gamelayer::native::rich_text
