// The result text of the shell launcher, shared by every platform.
#include "links/shell_open.h"

namespace brolvent {

std::string shell_result_text(int r, bool open_with_started)
{
    int code = r;
    const char* message = "";
    if (r > 32) {
        code = -1;
    } else {
        switch (r) {
        case 0:
            message = "Error: Out of Memory/Resources. Couldn't Execute!";
            break;
        case 2:
            message = "Error: File not found.  Couldn't Execute!";
            break;
        case 3:
            message = "Error: Path not found. Couldn't Execute!";
            break;
        case 11:
            message = "Error:  Bad File Format. Couldn't Execute!";
            break;
        case 31: // nothing associated: the outcome is the Open With start's
            code = open_with_started ? -1 : 0;
            break;
        default:
            break;
        }
    }
    std::string text = std::to_string(code);
    if (*message != '\0') {
        text += ", ";
        text += message;
    }
    return text;
}

} // namespace brolvent
