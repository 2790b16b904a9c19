// The Windows shell launcher run for real (under Wine in the tests): missing file and folder,
// a file type nothing is associated with (the Open With path) and a web address.
// Runs in a scratch folder it may write to; prints one line per case; exit status 1 on any failure.
#include "links/shell_open.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string file_not_found = "2, Error: File not found.  Couldn't Execute!";
const std::string path_not_found = "3, Error: Path not found. Couldn't Execute!";

struct Case {
    const char* name;
    std::string item;
    std::vector<std::string> accepted;
};

std::string current_folder()
{
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string(".");
}

bool create_empty_file(const std::string& path)
{
    const HANDLE file
        = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

int main()
{
    const std::string folder = current_folder();
    const std::string unassociated = folder + "\\sample.brolvent-unassociated";
    if (!create_empty_file(unassociated)) {
        std::printf("FAIL fixture: cannot create %s\n", unassociated.c_str());
        return 1;
    }
    // The Open With case is only tested if the desktop really has nothing for this type.
    const auto direct = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, nullptr, unassociated.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (direct != SE_ERR_NOASSOC) {
        std::printf("FAIL fixture: ShellExecuteA gave %lld for %s, expected 31 (nothing associated)\n",
            static_cast<long long>(direct), unassociated.c_str());
        return 1;
    }

    const std::vector<Case> cases{
        {"missing file", folder + "\\missing.txt", {file_not_found}},
        // Wine reports a missing folder as a missing file; Windows may say path not found.
        {"missing folder", folder + "\\no such folder\\missing.txt", {file_not_found, path_not_found}},
        {"unassociated type takes Open With", unassociated, {"-1"}},
        {"web address", "https://www.quillmark.example/software", {"-1"}},
    };
    int failures = 0;
    for (const Case& c : cases) {
        const std::string result = brolvent::shell_open(c.item, SW_SHOWNORMAL);
        bool ok = false;
        for (const std::string& accepted : c.accepted)
            ok = ok || result == accepted;
        std::printf("%s %s: \"%s\"\n", ok ? "PASS" : "FAIL", c.name, result.c_str());
        if (!ok) {
            ++failures;
            for (const std::string& accepted : c.accepted)
                std::printf("     expected: \"%s\"\n", accepted.c_str());
        }
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
