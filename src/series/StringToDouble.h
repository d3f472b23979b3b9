#pragma once

// Reading a typed number.

#include <string_view>

// The trimmed text read as a number: digits with at most one "." and a "-"
// only first (no "+", no exponent, no thousands separator). 1 and the value
// on success; 0 with value untouched otherwise.
int StringToDouble(std::string_view text, double& value);
