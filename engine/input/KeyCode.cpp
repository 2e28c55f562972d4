/*
 * Translates between key codes and their text names in both directions. A single table, built on
 * first use, holds an array from code to name and a map from name to code; both are filled through
 * the same Add call, so they are built from the same pairs. Keys with irregular names come from a
 * written-out list, while digits, letters, function keys, mouse buttons and joystick buttons are
 * generated in loops. The two public functions only read the table and fall back to None or "none"
 * when nothing matches.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <map>
#include <string>

namespace eng {

namespace {

// Sizes the name array, so every code passed to Add must be below KeyCode::Count.
constexpr size_t kCount = static_cast<size_t>(KeyCode::Count);

// Built by appending: "literal" + std::string trips a false -Wrestrict in GCC 12 at -O2.
std::string Join(std::string_view a, int n, std::string_view b = {}) {
    std::string s(a);
    s += std::to_string(n);
    s += b;
    return s;
}

// The array makes code to name a plain index. The map's std::less<> allows lookups by string_view
// without building a std::string.
struct NameTable {
    std::array<std::string, kCount> names;
    std::map<std::string, KeyCode, std::less<>> byName;

    void Add(KeyCode k, std::string name) {
        // The array takes its copy before the name is moved into the map; the other order could
        // store an emptied string. If two codes shared a name, emplace would keep the first code
        // for lookups, while both would still show the name.
        names[static_cast<size_t>(k)] = name;
        byName.emplace(std::move(name), k);
    }
    // Counts on from the first key of a run, so the enum must keep each such run consecutive:
    // At(KeyCode::A, 2) has to be the code for "c".
    static KeyCode At(KeyCode first, int offset) {
        return static_cast<KeyCode>(static_cast<int>(first) + offset);
    }

    NameTable() {
        // None is listed too, so looking up "none" succeeds and gives the same result as an
        // unknown name.
        const std::pair<KeyCode, const char*> fixed[] = {
            {KeyCode::None, "none"},
            {KeyCode::Backspace, "backspace"},
            {KeyCode::Tab, "tab"},
            {KeyCode::Clear, "clear"},
            {KeyCode::Return, "return"},
            {KeyCode::Pause, "pause"},
            {KeyCode::Escape, "escape"},
            {KeyCode::Space, "space"},
            {KeyCode::Exclaim, "!"},
            {KeyCode::DoubleQuote, "\""},
            {KeyCode::Hash, "#"},
            {KeyCode::Dollar, "$"},
            {KeyCode::Percent, "%"},
            {KeyCode::Ampersand, "&"},
            {KeyCode::Quote, "'"},
            {KeyCode::LeftParen, "("},
            {KeyCode::RightParen, ")"},
            {KeyCode::Asterisk, "*"},
            {KeyCode::Plus, "+"},
            {KeyCode::Comma, ","},
            {KeyCode::Minus, "-"},
            {KeyCode::Period, "."},
            {KeyCode::Slash, "/"},
            {KeyCode::Colon, ":"},
            {KeyCode::Semicolon, ";"},
            {KeyCode::Less, "<"},
            {KeyCode::Equals, "="},
            {KeyCode::Greater, ">"},
            {KeyCode::Question, "?"},
            {KeyCode::At, "@"},
            {KeyCode::LeftBracket, "["},
            {KeyCode::Backslash, "\\"},
            {KeyCode::RightBracket, "]"},
            {KeyCode::Caret, "^"},
            {KeyCode::Underscore, "_"},
            {KeyCode::BackQuote, "`"},
            {KeyCode::Delete, "delete"},
            {KeyCode::KeypadPeriod, "[.]"},
            {KeyCode::KeypadDivide, "[/]"},
            {KeyCode::KeypadMultiply, "[*]"},
            {KeyCode::KeypadMinus, "[-]"},
            {KeyCode::KeypadPlus, "[+]"},
            {KeyCode::KeypadEnter, "enter"},
            {KeyCode::KeypadEquals, "equals"},
            {KeyCode::UpArrow, "up"},
            {KeyCode::DownArrow, "down"},
            {KeyCode::RightArrow, "right"},
            {KeyCode::LeftArrow, "left"},
            {KeyCode::Insert, "insert"},
            {KeyCode::Home, "home"},
            {KeyCode::End, "end"},
            {KeyCode::PageUp, "page up"},
            {KeyCode::PageDown, "page down"},
            {KeyCode::Numlock, "numlock"},
            {KeyCode::CapsLock, "caps lock"},
            {KeyCode::ScrollLock, "scroll lock"},
            {KeyCode::RightShift, "right shift"},
            {KeyCode::LeftShift, "left shift"},
            {KeyCode::RightControl, "right ctrl"},
            {KeyCode::LeftControl, "left ctrl"},
            {KeyCode::RightAlt, "right alt"},
            {KeyCode::LeftAlt, "left alt"},
            {KeyCode::RightCommand, "right cmd"},
            {KeyCode::LeftCommand, "left cmd"},
            {KeyCode::AltGr, "alt gr"},
            {KeyCode::Help, "help"},
            {KeyCode::Print, "print screen"},
            {KeyCode::SysReq, "sys req"},
            {KeyCode::Break, "break"},
            {KeyCode::Menu, "menu"},
        };
        for (const auto& [k, n] : fixed) Add(k, n);
        // Digit 3 becomes "3" on the main row and "[3]" on the keypad; the brackets keep the two
        // keys apart in byName.
        for (int i = 0; i < 10; ++i) {
            Add(At(KeyCode::Alpha0, i), std::to_string(i));
            Add(At(KeyCode::Keypad0, i), Join("[", i, "]"));
        }
        // Letter names are lower case and the lookup is case-sensitive, so "A" is not found.
        for (int i = 0; i < 26; ++i) Add(At(KeyCode::A, i), std::string(1, char('a' + i)));
        // The offset starts at 0 but the names start at 1, so the last pass, i = 14, adds "f15".
        // Mouse names below keep the zero-based number, from "mouse 0" to "mouse 6".
        for (int i = 0; i < 15; ++i) Add(At(KeyCode::F1, i), Join("f", i + 1));
        for (int i = 0; i < 7; ++i) Add(At(KeyCode::Mouse0, i), Join("mouse ", i));
        // Index 0 means any joystick and leaves the number out: "joystick button 4", against
        // "joystick 2 button 4" for the second pad.
        for (int j = 0; j <= kJoystickCount; ++j) {
            for (int b = 0; b < kJoystickButtonCount; ++b) {
                std::string name = j == 0 ? std::string("joystick") : Join("joystick ", j);
                name += " button ";
                name += std::to_string(b);
                Add(JoystickButton(j, b), name);
            }
        }
    }
};

const NameTable& table() {
    // A local static is built once, on the first call, even with several threads, and is ready for
    // callers that run during static initialization.
    static const NameTable t;
    return t;
}

}  // namespace

// Needs the exact name, including spaces. A result of None can mean either "none" or an unknown
// name, so callers cannot tell the two apart.
KeyCode KeyCodeFromName(std::string_view name) {
    const auto& t = table();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? KeyCode::None : it->second;
}

// Codes out of range and unused gaps in the enum both give "none". The returned view points into
// the static table or at a literal, so it needs no copy while the program runs.
std::string_view KeyCodeName(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    // A negative code turns into a huge size_t, so this one comparison catches both ends, and it
    // must come before the array is indexed.
    if (i >= kCount || table().names[i].empty()) return "none";
    return table().names[i];
}

}  // namespace eng
