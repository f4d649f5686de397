// The position form of messages.
#include "gamelayer/error.hpp"

namespace gamelayer {

std::string position_text(const SourcePosition& at) {
    return at.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

}  // namespace gamelayer
