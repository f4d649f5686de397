// Hand-written scanners for the frame index and the physical layer.
#include "tools/sprite_text.hpp"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "tools/messages.hpp"
#include "tools/text_files.hpp"

namespace gamelayer::tools {

namespace {

// After `i`: at least one whitespace byte, then digits; moves `i` past the digits and gives their value.
std::optional<double> spaced_number(std::string_view s, std::size_t& i) {
    std::size_t j = i;
    while (j < s.size() && is_space(s[j])) ++j;
    // `i` moves only on success, so a failed read leaves the caller's place as it was. Signs and
    // fractions are not read: " -5" gives nothing, and " 12.5" gives 12 with `i` on the dot.
    if (j == i) return std::nullopt;
    const std::size_t digits = j;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j == digits) return std::nullopt;
    i = j;
    // strtod needs a closing null byte, which a view does not promise, so the digits are copied.
    return std::strtod(std::string(s.substr(digits, j - digits)).c_str(), nullptr);
}

// The width and height after the first "MAP_SIZE" that is followed by them.
std::optional<std::pair<double, double>> map_size(std::string_view s) {
    constexpr std::string_view word = "MAP_SIZE";
    for (std::size_t at = s.find(word); at != std::string_view::npos; at = s.find(word, at + 1)) {
        // "MAP_SIZE 20 15" gives 20 and 15; a word followed by one number only, or by no blank, is
        // passed over and the search goes on.
        std::size_t i = at + word.size();
        const auto w = spaced_number(s, i);
        if (!w) continue;
        const auto h = spaced_number(s, i);
        if (h) return std::make_pair(*w, *h);
    }
    return std::nullopt;
}

// The point number of a marker tile ("000" + 1..9 + "0000"), or 0.
int marker(std::string_view tile) {
    // "00030000" gives 3 and "00000000" gives 0, which the caller takes as no marker.
    if (tile.size() != 8 || tile.substr(0, 3) != "000" || tile.substr(4) != "0000") return 0;
    return tile[3] >= '1' && tile[3] <= '9' ? tile[3] - '0' : 0;
}

}  // namespace

Value getFrametable(const std::string& file, std::ostream& console) {
    const auto text = read_text_file(file, "Failed to load frame table, invalid sprite file: ",
                                     "Failed to load sprite, not data: ", console);
    if (!text) return Value();
    const std::string_view s = *text;
    constexpr std::string_view word = "FRAME";
    TableRef index = Table::make();
    double position = 0;
    std::size_t at = s.find(word);
    while (at != std::string_view::npos) {
        std::size_t i = at + word.size();
        const std::size_t blanks = i;
        while (i < s.size() && is_space(s[i])) ++i;
        // The blank is required, so "FRAMES" does not count as an entry.
        if (i > blanks && i < s.size() && s[i] == '"') {
            const std::size_t close = s.find('"', i + 1);
            if (close != std::string_view::npos) {
                // Positions count from 0 in file order. A repeated name takes its latest position
                // and still uses up a number.
                index->set(Value(s.substr(i + 1, close - i - 1)), Value(position));
                position += 1;
                // Going on behind the closing quote keeps a "FRAME" inside the name from being
                // taken for an entry.
                at = s.find(word, close + 1);
                continue;
            }
        }
        at = s.find(word, at + 1);
    }
    return Value(index);
}

Values load_points_from_physical(const std::string& file, std::ostream& console) {
    const auto text = read_text_file(file, "Failed to load phyical, invalid sprite file: ",
                                     "Failed to load phyical, not data: ", console);
    if (!text) return {};
    const std::string_view s = *text;
    const auto size = map_size(s);
    if (!size) {
        message(console, {"Failed to load phyical, not map size: ", file});
        return {};
    }
    // The flags are sought only behind the tiles word, whose 9 characters are skipped. A missing
    // tiles word is tested first, because adding 9 to npos would wrap to the start of the text.
    const std::size_t tiles_word = s.find("MAP_TILES");
    const std::size_t flags_word =
        tiles_word == std::string_view::npos ? std::string_view::npos : s.find("MAP_FLAGS", tiles_word + 9);
    if (flags_word == std::string_view::npos) {
        message(console, {"Failed to load phyical, not data: ", file});
        return {};
    }
    const auto [width, height] = *size;
    TableRef points = Table::make();
    double x = 0;
    double y = 0;
    std::size_t i = tiles_word + 9;
    // Tiles are runs of letters and digits up to the flags word, whatever separates them. They
    // fill rows from the left, counted from 0: with width 20 the 21st tile is at x 0, y 1. The
    // height is returned but does not limit the rows.
    while (i < flags_word) {
        if (!is_alnum(s[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < flags_word && is_alnum(s[i])) ++i;
        if (const int point = marker(s.substr(start, i - start))) {
            TableRef at = Table::make();
            at->set(Value("x"), Value(x));
            at->set(Value("y"), Value(y));
            // A point number that appears again replaces the earlier place.
            points->set(Value(point), Value(at));
        }
        x += 1;
        if (x >= width) {
            x = 0;
            y += 1;
        }
    }
    message(console, {"success to parse phyical layer: ", file});
    // Success gives three values, while the failures above give an empty list, so callers can tell
    // a map without markers from an unreadable one.
    return {Value(points), Value(width), Value(height)};
}

}  // namespace gamelayer::tools
