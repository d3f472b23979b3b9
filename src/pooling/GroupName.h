#pragma once

// The one rule for the name a user gives a pooling group, whichever dialog
// it is typed in (a new group, a rename): one line of at most
// kGroupNameLimit characters, without blanks at either end. A line break or
// tab pasted into the name edit would otherwise make a two-line tree item
// and a two-line name in the saved project.

#include <string>
#include <string_view>

// The most characters (code points, not bytes) of a group's name.
inline constexpr int kGroupNameLimit = 50;

// The name as it is stored: each run of control characters made one
// blank (OneLineText, the rule of every one-line name), blanks trimmed at both
// ends, then cut after kGroupNameLimit characters (never inside a
// character) and trimmed again. Empty when nothing but blanks was given.
std::string TidyGroupName(std::string_view text);
