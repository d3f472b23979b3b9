/*
 * Keeps one process-wide tree pointer in a function-local static, which the two functions read and
 * swap.
 */
#include "pooledui/GroupTree.h"

#include <utility>

namespace
{

CIGroupTree*& InstalledTree()
{
    static CIGroupTree* tree = nullptr;
    return tree;
}

}  // namespace

CIGroupTree* GetGroupTree()
{
    return InstalledTree();
}

CIGroupTree* SetGroupTree(CIGroupTree* tree)
{
    return std::exchange(InstalledTree(), tree);
}
