// The result text of the shell launcher, shared by every platform.
#include "links/shell_open.h"

#include "model/catalogue.h"

namespace brolvent {

std::string shell_result_text(int r, bool open_with_started)
{
    int code = r;
    std::string_view message;
    if (r > 32) {
        code = -1;
    } else {
        switch (r) {
        case 0:
            message = N_("Error: Out of Memory/Resources. Couldn't Execute!");
            break;
        case 2:
            message = N_("Error: File not found.  Couldn't Execute!");
            break;
        case 3:
            message = N_("Error: Path not found. Couldn't Execute!");
            break;
        case 11:
            message = N_("Error:  Bad File Format. Couldn't Execute!");
            break;
        case 31: // nothing associated: the outcome is the Open With start's
            code = open_with_started ? -1 : 0;
            break;
        default:
            break;
        }
    }
    std::string text = std::to_string(code);
    if (!message.empty()) {
        text += ", ";
        text += tr(message);
    }
    return text;
}

} // namespace brolvent
