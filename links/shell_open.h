// The shell launcher: opens a document or web address with the desktop's associated program.
#pragma once

#include <string>
#include <string_view>

namespace brolvent {

// Opens `file` (a path or an address) with the program the desktop associates
// with it and returns how it went: the code as decimal text, followed by ", "
// and a message when there is one. "-1" means the program was started.
// `show_cmd` is the window state asked of that program with the Windows
// show-command numbering (1 = normal window). Never throws and never waits
// for the opened program. Like the Windows call, the item ends at its first
// NUL character.
//
// Windows: ShellExecuteA with the item's default verb; when nothing is
// associated (31) the Open With dialog is started instead.
// Other desktops: the freedesktop opener `xdg-open`, started detached with the
// item as its only argument; `show_cmd` is not used there. Codes:
//   2   a local path whose file does not exist (its folder does)
//   3   a local path whose folder does not exist
//   0   no `xdg-open` on PATH: nothing can be associated, no Open With
//   0   with the out-of-resources message: `xdg-open` could not be started
//   -1  `xdg-open` was started (it offers a chooser itself when the desktop
//       has no program for the item)
std::string shell_open(std::string_view file, int show_cmd);

// The result text for the shell's return value `r` (above 32 is success,
// 0 to 32 are the shell's error codes). `open_with_started` only matters for
// 31, when nothing is associated: -1 if the Open With dialog was started,
// else 0. Shared by every platform's launcher so the texts live in one place.
std::string shell_result_text(int r, bool open_with_started);

} // namespace brolvent
