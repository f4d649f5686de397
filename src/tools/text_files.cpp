// Whole-file reading for the frame index and the physical-layer reader.
#include "tools/text_files.hpp"

#include <cstdio>
#include <memory>

#include "tools/messages.hpp"

namespace gamelayer::tools {

// Opens the file in binary, gathers its bytes block by block until fread gives none, and only then
// asks ferror whether that was the end or a failure, so a partly read text is not returned.
std::optional<std::string> read_text_file(const std::string& file, std::string_view cannot_open,
                                          std::string_view cannot_read, std::ostream& console) {
    // The deleter closes the file on each way out; unique_ptr skips it when fopen gave null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) {
        message(console, {cannot_open, file});
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
    if (std::ferror(f.get())) {
        message(console, {cannot_read, file});
        return std::nullopt;
    }
    return text;
}

}  // namespace gamelayer::tools
