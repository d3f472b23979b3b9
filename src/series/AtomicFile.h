#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `content` so that a crash leaves either the
// old file or the new one, never a half-written file: the bytes go to a
// temporary file in the same folder, which is flushed to disk and renamed over
// the target. An existing file keeps its permissions; a symbolic link is
// followed and its target replaced. On failure the old file is untouched, the
// temporary file is removed, `error` (when given) receives the reason and the
// result is false.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);
