#include "charts/ChartSaveImage.h"

#include "charts/ChartViewer.h"
#include "controls/FileDialogEnh.h"
#include "controls/QtMessageService.h"

#include <fmt/format.h>

namespace
{
// The save dialog's flags: ask before overwriting, hide "read only".
constexpr std::uint32_t kSaveChartDialogFlags = 6;
// The failure box, with the writer's reason after it as the project's save
// gives it.
constexpr char kChartNotSavedMessage[] = "Unable to save chart image {}. {}";
}  // namespace

void SaveChartAsImage(CChartViewer* viewer, const QString& initialName)
{
    CFileDialogEnh dialog(false, CExtString("png"), CExtString(initialName.toStdString()), kSaveChartDialogFlags,
                          CExtString(kChartImageFilter), nullptr, 0);
    if (dialog.DoModal() != 1 || dialog.GetPaths().empty())
        return;
    BaseChart* chart = viewer ? viewer->GetChart() : nullptr;
    if (!chart)
        return;
    const std::string path = dialog.GetPaths().front();
    std::string reason;
    if (!chart->makeChart(QString::fromStdString(path), &reason))
    {
        CQtMessageService messages(viewer);
        messages.ShowMessage(fmt::format(kChartNotSavedMessage, path, reason), CIMessageService::Icon::Warning,
                             CIMessageService::Buttons::Ok);
    }
}
