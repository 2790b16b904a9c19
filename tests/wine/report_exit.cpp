// report_exit: runs a program, waits for it, and prints its exit code as Windows reports it.
//
// Usage: report_exit <program.exe> [arguments...]
// The program is named as CreateProcess's application name: a relative name is found in the
// current folder, not in report_exit's. Its last line is "report_exit: exit code <n>", and it
// exits with that code. The test scripts read the line rather than the status: wineserver kills a
// process's Unix side with SIGKILL once its Windows side has ended and a second has passed, which
// on a busy machine turns a program's 0 into the status 137.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as the C runtime parses it back: quoted, its quotes and their backslashes escaped.
std::wstring quoted(const std::wstring& argument)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fputs("usage: report_exit <program.exe> [arguments...]\n", stderr);
        return 2;
    }
    std::wstring command_line;
    for (int i = 1; i < argc; ++i)
        command_line += (i > 1 ? L" " : L"") + quoted(argv[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(
            argv[1], command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "report_exit: cannot start %ls (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::fflush(stdout);
    std::fprintf(stderr, "report_exit: exit code %lu\n", code);
    std::fflush(stderr);
    return static_cast<int>(code);
}
