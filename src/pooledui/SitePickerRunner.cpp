/*
 * Keeps the one installed site-picker runner in a function-local static, and forwards
 * RunSitePicker calls to it.
 */
#include "pooledui/SitePickerRunner.h"

#include <utility>

namespace
{

CSitePickerRunner& InstalledRunner()
{
    static CSitePickerRunner runner;
    return runner;
}

}  // namespace

CSitePickerRunner SetSitePickerRunner(CSitePickerRunner runner)
{
    // The previous runner is returned so that it can be reinstalled later.
    return std::exchange(InstalledRunner(), std::move(runner));
}

CSitePickerResult RunSitePicker(CPoolingGroup& group)
{
    const CSitePickerRunner& runner = InstalledRunner();
    // An empty runner yields a default result: not accepted, with no station.
    if (!runner)
        return {};
    return runner(group);
}
