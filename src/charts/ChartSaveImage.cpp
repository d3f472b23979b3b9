#include "charts/ChartSaveImage.h"

#include "charts/ChartViewer.h"
#include "controls/FileDialogEnh.h"
#include "controls/QtMessageService.h"

#include <fmt/format.h>

namespace
{
// The save dialog's flags: ask before overwriting, hide "read only".
constexpr std::uint32_t kSaveChartDialogFlags = 6;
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
    if (!chart->makeChart(QString::fromStdString(path)))
    {
        CQtMessageService messages(viewer);
        messages.ShowMessage(fmt::format("Unable to save chart image {}", path), CIMessageService::Icon::Warning,
                             CIMessageService::Buttons::Ok);
    }
}
