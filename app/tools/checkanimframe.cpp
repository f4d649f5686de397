// checkanimframe: run from the animation folder "data-a/animation", counts the images of every sprite
// sheet in ./cloth/, ./weapon/, ./effect/ and ./pet/ and writes the frame-count module
// ../animframes_data.tbl. Takes no arguments.
#include <exception>
#include <iostream>

#include "tools/frame_counter.hpp"

int main(int argc, char**) {
    if (argc > 1) {
        std::cerr << "usage: checkanimframe (run from the animation folder; takes no arguments)\n";
        return 2;
    }
    try {
        gamelayer::tools::checkanimframe(".");
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "checkanimframe: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
