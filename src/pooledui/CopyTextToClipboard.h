#pragma once

#include <string_view>

// Puts a text on the system clipboard as plain text, replacing what was
// there. Does nothing when there is no clipboard to reach (no application
// object, or a platform without one).
void CopyTextToClipboard(std::string_view text);
