// Which keys close the splash, by kind of key, for the desktop window and the page alike.
#pragma once

#include <array>
#include <string_view>

namespace brolvent::keys {

// What a key press is, as far as the windows care. Each face sorts its own key events into these
// (the window a QKeyEvent, the page a KeyboardEvent); the kinds are tried in the order below, so a
// key with Ctrl, Alt or Meta held is a combination whatever the key.
enum class KeyKind {
    modifier, // Shift, Ctrl, Alt, AltGr, Meta or a lock key, alone
    // Any key with Ctrl, Alt or Meta held; not a character typed with AltGr, which Windows
    // reports as Ctrl+Alt.
    combination,
    enter, // Return or the keypad's Enter
    escape,
    backspace,
    delete_key,
    tab, // Tab, and Shift+Tab
    navigation, // the arrows, Home, End, Page Up and Page Down
    function_key, // F1 and up
    character, // a key that types a printable character: a letter, a digit, Space, punctuation
    other, // any other key, which types nothing: Insert, Pause, Menu, a dead key, media keys
};

struct KeyRule {
    KeyKind kind;
    std::string_view name; // the kind's name in the page's markup
    bool closes_splash;
};

// The splash gives way to any key that produces a character, as it does to a click: a printable
// one, and Enter, Escape and Backspace, whose characters are the control codes every keyboard
// interface gives them. Delete, Tab, the arrows and the function keys produce none, and the
// combinations are the system's or the browser's own commands (Ctrl+C, Alt+F4), not typing.
inline constexpr std::array key_rules = {
    KeyRule{KeyKind::modifier, "modifier", false},
    KeyRule{KeyKind::combination, "combination", false},
    KeyRule{KeyKind::enter, "enter", true},
    KeyRule{KeyKind::escape, "escape", true},
    KeyRule{KeyKind::backspace, "backspace", true},
    KeyRule{KeyKind::delete_key, "delete", false},
    KeyRule{KeyKind::tab, "tab", false},
    KeyRule{KeyKind::navigation, "navigation", false},
    KeyRule{KeyKind::function_key, "function", false},
    KeyRule{KeyKind::character, "character", true},
    KeyRule{KeyKind::other, "other", false},
};

constexpr bool closes_splash(KeyKind kind)
{
    for (const KeyRule& rule : key_rules) {
        if (rule.kind == kind)
            return rule.closes_splash;
    }
    return false;
}

} // namespace brolvent::keys
