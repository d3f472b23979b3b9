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

// The UTF-8 text with each run of control characters (C0, DEL, C1, the line
// and paragraph separators) made one blank; the rest as it is. What a name
// edit shows while the user types.
std::string GroupNameWithoutControls(std::string_view text);

// The name as it is stored: GroupNameWithoutControls, blanks trimmed at both
// ends, then cut after kGroupNameLimit characters (never inside a
// character) and trimmed again. Empty when nothing but blanks was given.
std::string TidyGroupName(std::string_view text);
