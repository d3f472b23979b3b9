/*
 * Holds one installed runner in a function-local static, made on first use. Installing swaps a
 * runner in and returns the previous one, and running calls the current runner only when it is not
 * empty.
 */
#include "pooledui/DesignFloodReportRunner.h"

#include <utility>

namespace
{

CDesignFloodReportRunner& InstalledDesignFloodReportRunner()
{
    static CDesignFloodReportRunner runner;
    return runner;
}

}  // namespace

CDesignFloodReportRunner SetDesignFloodReportRunner(CDesignFloodReportRunner runner)
{
    return std::exchange(InstalledDesignFloodReportRunner(), std::move(runner));
}

void RunDesignFloodReport(CDocTarnelQOV& document, CPoolingGroup& group, CWndUKCoastline& map)
{
    const CDesignFloodReportRunner& runner = InstalledDesignFloodReportRunner();
    if (runner)
        runner(document, group, map);
}
