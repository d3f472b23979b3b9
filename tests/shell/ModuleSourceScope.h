#pragma once

// The station-search map's module source swapped for the life of a test.

#include "shell/MapPageModuleLoader.h"

namespace shell_test
{

// Makes the map views take the given module source while it lives, and
// gives them back the one they had.
class CModuleSourceScope
{
public:
    explicit CModuleSourceScope(MapPageModuleSource source) : m_previous(SetMapPageModuleSource(source)) {}
    ~CModuleSourceScope() { SetMapPageModuleSource(m_previous); }
    CModuleSourceScope(const CModuleSourceScope&) = delete;
    CModuleSourceScope& operator=(const CModuleSourceScope&) = delete;

private:
    MapPageModuleSource m_previous;
};

}  // namespace shell_test
