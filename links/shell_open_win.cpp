// The shell launcher on Windows: ShellExecuteA, and the Open With dialog when nothing is associated.
// Plain Win32 (no toolkit), so it also cross-compiles on its own for the Wine test.
#include "links/shell_open.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace brolvent {
namespace {

// Starts "rundll32.exe shell32.dll,OpenAs_RunDLL <item>" in a normal, focused
// window. The item goes in as it is: rundll32 hands the rest of its command
// line to the dialog, which takes it whole, blanks included.
bool start_open_with(const std::string& item)
{
    std::string command = "rundll32.exe shell32.dll,OpenAs_RunDLL " + item;
    std::vector<char> command_line(command.begin(), command.end());
    command_line.push_back('\0'); // CreateProcessA may write into its command line

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(
            nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace

std::string shell_open(std::string_view file, int show_cmd)
{
    const std::string item(file.substr(0, file.find('\0')));
    const auto raw = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, nullptr, item.c_str(), nullptr, nullptr, show_cmd));
    // Above 32 is success whatever the value, so it need not fit an int.
    const int r = static_cast<int>(std::clamp<INT_PTR>(raw, INT_MIN, 33));
    const bool open_with_started = r == SE_ERR_NOASSOC && start_open_with(item);
    return shell_result_text(r, open_with_started);
}

} // namespace brolvent
