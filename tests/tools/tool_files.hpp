// Files for the tools' tests: whole-file reads and writes, and a text file in a folder of its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/fake_host.hpp"

namespace gamelayer::testing {

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A file holding `text`, alone in a temporary folder that goes with it.
struct TempFile {
    TempContent folder;
    std::string path;
    TempFile(std::string_view name, std::string_view text) : path((folder.dir / name).string()) {
        write_file(path, text);
    }
};

}  // namespace gamelayer::testing
