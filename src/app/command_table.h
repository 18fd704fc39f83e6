#pragma once
// Every command the program offers: its menu text, its status-bar prompt,
// its keyboard shortcut and who carries it out. Menus, toolbars, skinned
// bars and the status bar all read this one table, so a command reads the
// same wherever the user meets it.

#include <span>

namespace pigmenta {

// Who handles a command. Commands are offered to the view first, then the
// document, the main frame and the application, in that order; the table
// names the first that knows it.
enum class CommandRoute { View, Document, Frame, App };

struct CommandInfo {
    int id;
    const char* text;     // menu text with its "&" mnemonic
    const char* prompt;   // status-bar prompt (first line of the string)
    const char* shortcut; // QKeySequence text, or nullptr
    CommandRoute route;
};

std::span<const CommandInfo> commandTable();
// The entry of `id`, or nullptr.
const CommandInfo* findCommand(int id);

} // namespace pigmenta
