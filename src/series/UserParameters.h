#pragma once

// One user-defined distribution: a named distribution whose parameters the
// user typed in instead of fitting them. Distribution code 8 + i of the
// frequency analysis names the i-th record of the project's list.

#include "text/ExtString.h"

struct tag_user_parameters
{
    static constexpr int kIncluded = 0;
    static constexpr int kExcluded = 1;

    CExtString name;       // empty: no record (past the end of a list)
    int code = 0;          // distribution code 0 to 7
    double location = 0.0;
    double scale = 0.0;
    double shape = 0.0;    // 0 for distributions without a shape
    double parameter4 = 0.0;
    int excluded = kIncluded;  // nonzero: left out of the analysis
};
