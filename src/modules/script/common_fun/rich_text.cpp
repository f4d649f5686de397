// The rich-text splitter of "script/common_fun": a text with colour runs (opening mark, a colour
// letter, the run's text, closing mark) is cut into coloured segments, which the host then fetches
// one by one. The segments of the latest split are kept in one buffer for all callers, which each
// run of the module starts empty.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/modules.hpp"
#include "modules/script/common_fun/rich_text.hpp"
#include "modules/shared/support.hpp"

namespace gamelayer::native {

namespace {

using rich_text::ascii_letter;

struct Color {
    int r, g, b;
};

constexpr Color kWhite = {255, 255, 255};

struct Letter {
    char letter;
    Color color;
};

// The colour letters; any other letter (upper case included) is white.
constexpr Letter kColorData[] = {
    {rich_text::kRed, {255, 0, 0}},      {rich_text::kGreen, {0, 255, 0}},     {rich_text::kBlue, {0, 138, 232}},
    {rich_text::kGold, {253, 168, 35}},  {rich_text::kYellow, {246, 255, 0}}, {rich_text::kOrange, {255, 127, 0}},
    {rich_text::kWhite, {255, 255, 255}},
};

Color color_of(char letter) {
    for (const Letter& l : kColorData)
        if (l.letter == letter) return l.color;
    return kWhite;
}

struct Segment {
    Value text;
    Color color;
};

using SegmentBuffer = std::vector<Segment>;

// Splits `text` into `out`. Everything is bytes: the marks are matched literally, and a tag needs an
// ASCII letter right after its opening mark.
void split(std::string_view text, std::string_view open, std::string_view close, SegmentBuffer& out) {
    out.clear();
    std::size_t rest = 0;  // where the text behind the previous tag begins
    std::size_t from = 0;  // where the search for the next opening mark begins
    while (from <= text.size()) {
        const std::size_t mark = text.find(open, from);
        if (mark == std::string_view::npos) break;
        const std::size_t letter = mark + open.size();
        if (letter >= text.size() || !ascii_letter(text[letter])) {
            from = mark + 1;
            continue;
        }
        const std::size_t end = text.find(close, letter + 1);
        // No closing mark behind this place: none behind any later place either.
        if (end == std::string_view::npos) break;
        if (mark != 0) out.push_back({Value(text.substr(rest, mark - rest)), kWhite});
        out.push_back({Value(text.substr(letter + 1, end - letter - 1)), color_of(text[letter])});
        rest = end + close.size();
        from = rest;
    }
    out.push_back({Value(text.substr(rest)), kWhite});
}

// g_init_rich_string_count(text, opening mark, closing mark): splits the text into the buffer and
// returns the number of segments.
Values init_rich_string_count(const Values& a, SegmentBuffer& buffer) {
    split(text_or_empty(arg(a, 0)), text_or_empty(arg(a, 1)), text_or_empty(arg(a, 2)), buffer);
    return {Value(static_cast<double>(buffer.size()))};
}

// g_get_rich_string_data(index): text, r, g, b of segment index of the latest split, or "" in white.
Values get_rich_string_data(const Values& a, SegmentBuffer& buffer) {
    const Value& index = arg(a, 0);
    if (index.is_integer() && index.number() >= 1 && index.number() <= static_cast<double>(buffer.size())) {
        const Segment& s = buffer[static_cast<std::size_t>(index.number()) - 1];
        return {s.text, Value(s.color.r), Value(s.color.g), Value(s.color.b)};
    }
    return {Value(""), Value(kWhite.r), Value(kWhite.g), Value(kWhite.b)};
}

// The functions over the segment buffer of this run of the module.
struct BufferRow {
    std::string_view name;
    Values (*fn)(const Values&, SegmentBuffer&);
};

constexpr BufferRow kRows[] = {
    {"g_init_rich_string_count", init_rich_string_count},
    {"g_get_rich_string_data", get_rich_string_data},
};

}  // namespace

void common_fun_rich_text(Runtime& rt) {
    auto buffer = std::make_shared<SegmentBuffer>();
    for (const BufferRow& row : kRows)
        define_function(rt, row.name, [buffer, row](Runtime&, const Values& a) { return row.fn(a, *buffer); });
}

}  // namespace gamelayer::native
