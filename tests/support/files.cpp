/*
 * Moves whole files in and out byte for byte and cuts text at line feeds, for exact comparisons in
 * tests.
 */
#include "support/files.hpp"

#include <fstream>
#include <iterator>

namespace gamelayer::testing {

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& p, std::string_view text) {
    // A bare file name has an empty parent path, so no folder is made for it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": after the last line feed start equals the size, so no
    // empty line follows.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace gamelayer::testing
