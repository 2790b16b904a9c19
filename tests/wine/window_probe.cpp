// window_probe: a visible top-level window as Windows itself reports it, for the desktop test.
//
// Usage: window_probe <title prefix>
// Prints one line, "sizing_border=<0|1> outer=<left>,<top>,<right>,<bottom>
// work_area=<left>,<top>,<right>,<bottom>": whether the style has the sizing border
// (WS_THICKFRAME), the window's rectangle with title bar and border, and the work area of
// its monitor. Exits with 1, saying why, when no such window is found.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Search {
    const char* prefix = nullptr;
    HWND found = nullptr;
};

BOOL CALLBACK match(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    char title[256] = {};
    if (IsWindowVisible(window) && GetWindowTextA(window, title, sizeof title) > 0
        && std::strncmp(title, search->prefix, std::strlen(search->prefix)) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: window_probe <title prefix>\n");
        return 2;
    }
    Search search;
    search.prefix = argv[1];
    EnumWindows(match, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::fprintf(stderr, "window_probe: no visible window whose title begins with \"%s\"\n", argv[1]);
        return 1;
    }
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(search.found, GWL_STYLE));
    RECT outer = {};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetWindowRect(search.found, &outer)
        || !GetMonitorInfoW(MonitorFromWindow(search.found, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        std::fprintf(stderr, "window_probe: cannot read the window's place (error %lu)\n", GetLastError());
        return 1;
    }
    const RECT& work = monitor.rcWork;
    std::printf("sizing_border=%d outer=%ld,%ld,%ld,%ld work_area=%ld,%ld,%ld,%ld\n",
        (style & WS_THICKFRAME) != 0 ? 1 : 0, outer.left, outer.top, outer.right, outer.bottom, work.left,
        work.top, work.right, work.bottom);
    return 0;
}
