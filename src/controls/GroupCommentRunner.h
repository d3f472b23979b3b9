#pragma once

// The one road to the comments dialog that edits what a pooling group keeps
// for one station. The pooled dialogs install the dialog; tests install a
// script. Without a runner nothing is edited.

#include "text/ExtString.h"

#include <functional>
#include <optional>

class CStation;

// (station, current comment) -> the new comment, or nothing when the user
// cancelled.
using CGroupCommentRunner = std::function<std::optional<CExtString>(CStation& station, const CExtString& comment)>;

// Installs a runner (an empty one: none) and returns the one it replaces.
CGroupCommentRunner SetGroupCommentRunner(CGroupCommentRunner runner);

// Runs the comments dialog for the station with the current comment.
std::optional<CExtString> RunGroupCommentDialog(CStation& station, const CExtString& comment);
