// The banned-word list of "script/filter_data": gdFilter, the texts that g_get_string_permit (script/
// common_fun) refuses wherever they occur. The list is in the module's data file, which assigns it
// whole on every run, so a reload replaces it; this part checks that it is a list of texts without
// gaps, so that no entry after a gap is silently left out of the filter.
#include "modules/modules.hpp"
#include "modules/shared/text_list.hpp"

namespace gamelayer::native {

void filter_data(Runtime& rt) { require_text_list(rt.global("gdFilter"), "script/filter_data: gdFilter"); }

}  // namespace gamelayer::native
