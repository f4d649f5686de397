// getOperationMsg: the notes of the operations the server reports in "msg_change" (items gained and
// lost, experience, properties, skills, equipment, quests, activity notices).
#include "modules/script/notification/notes.hpp"

namespace gamelayer::native::notes {

// No operation has a note yet: every "msg_change" is dropped silently until its handler is added here.
const OperationTable& operation_table() {
    static const OperationTable table;
    return table;
}

}  // namespace gamelayer::native::notes
