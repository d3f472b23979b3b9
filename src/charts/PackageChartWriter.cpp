#include "charts/PackageChartWriter.h"

#include <algorithm>

CPackageChartWriter::CPackageChartWriter(const std::string& startupFolder, const CExtString& folder)
    : m_writer(startupFolder, CReportChartWriter::Form::Png), m_folder(folder)
{
}

CPackageChartWriter::~CPackageChartWriter()
{
    m_workers.waitForDone();
}

void CPackageChartWriter::SetThreadCount(int count)
{
    m_workers.setMaxThreadCount(std::max(1, count));
}

void CPackageChartWriter::AddGroup(CPoolingGroup& group, const CExtString& prefix)
{
    if (m_progress)
        m_progress(m_groups);
    ++m_groups;
    for (CReportChartWriter::PendingImage& image : m_writer.DrawCharts(group, prefix))
    {
        Slot& slot = m_slots.emplace_back();
        slot.image = std::move(image);
        slot.result.fileName = slot.image.fileName;
        m_workers.start([&slot, folder = m_folder] {
            slot.result = CReportChartWriter::WriteImage(slot.image, CReportChartWriter::Form::Png, folder, false);
        });
    }
}

std::vector<CPackageChartFile> CPackageChartWriter::Finish()
{
    m_workers.waitForDone();
    std::vector<CPackageChartFile> files;
    files.reserve(m_slots.size());
    for (const Slot& slot : m_slots)
        files.push_back({slot.result.fileName, slot.result.written, slot.result.reason});
    m_slots.clear();
    return files;
}
