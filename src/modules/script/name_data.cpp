// The random-name lists of "script/name_data": gdNames, with the family names (nameA) and the given
// names of male (nameB) and female (nameC) characters. The lists are in the module's data file, which
// assigns gdNames whole on every run, so a reload replaces them; this part checks that each list is a
// list of texts before anything draws from it (cb_get_random_name of script/common_fun).
#include <string>

#include "gamelayer/error.hpp"
#include "modules/modules.hpp"
#include "modules/shared/support.hpp"
#include "modules/shared/text_list.hpp"

namespace gamelayer::native {

void name_data(Runtime& rt) {
    const Value names = rt.global("gdNames");
    if (!names.is_table()) throw Error("script/name_data: gdNames is not a table");
    for (const char* list : {"nameA", "nameB", "nameC"})
        require_text_list(field(names, Value(list)), std::string("script/name_data: gdNames.") + list);
}

}  // namespace gamelayer::native
