// checkmonster: run from the animation folder "data-a/animation", reports for every monster look of the
// monster module how many monsters use it and how many bytes its sheet images in ./cloth take, and names
// the monster sheet images there that no monster uses. The monster module is read from the content
// folder given with --content (default: the project's content folder); it writes no file.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "tools/monster_report.hpp"

int main(int argc, char** argv) {
    std::filesystem::path content = GAMELAYER_PROJECT_CONTENT;
    for (int at = 1; at < argc; ++at) {
        if (std::string_view(argv[at]) == "--content" && at + 1 < argc) {
            content = argv[++at];
        } else {
            std::cerr << "usage: checkmonster [--content DIR] (run from the animation folder; DIR holds "
                         "data/monster_data.tbl, default " GAMELAYER_PROJECT_CONTENT ")\n";
            return 2;
        }
    }
    try {
        gamelayer::tools::checkmonster(".", content);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "checkmonster: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
