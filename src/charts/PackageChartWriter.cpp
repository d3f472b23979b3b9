#include "charts/PackageChartWriter.h"

CPackageChartWriter::CPackageChartWriter(const std::string& startupFolder, const CExtString& folder)
    : m_writer(startupFolder, CReportChartWriter::Form::Png), m_folder(folder)
{
}

CPackageChartWriter::~CPackageChartWriter() = default;

void CPackageChartWriter::AddGroup(CPoolingGroup& group, const CExtString& prefix)
{
    if (m_progress)
        m_progress(m_groups);
    ++m_groups;
    // A group is drawn once the workers are down to a few images each: the
    // images drawn and not yet written stay few, whatever the number of
    // groups.
    m_tasks.WaitUntilFewer(CChartImageTasks::GetBusyCount());
    const std::string& start = prefix;
    // The site's charts of an earlier group are written again under this
    // group's prefix once they are encoded (Finish).
    const CStation* site = CReportChartWriter::GetReportSite(group);
    const bool repeatSite = site != nullptr && site == m_site;
    if (repeatSite)
    {
        for (const Slot* source : m_siteSlots)
        {
            Slot& slot = m_slots.emplace_back();
            slot.source = source;
            slot.result.fileName = start + source->name;
        }
    }
    else
    {
        m_site = site;
        m_siteSlots.clear();
    }
    const auto folder = m_folder;
    for (CReportChartWriter::PendingImage& image : m_writer.DrawCharts(group, prefix, !repeatSite))
    {
        Slot& slot = m_slots.emplace_back();
        if (image.ofSite)
        {
            slot.name = image.fileName.substr(start.size());
            m_siteSlots.push_back(&slot);
        }
        slot.image = std::move(image);
        slot.result.fileName = slot.image.fileName;
        m_tasks.Start([&slot, folder](CChartImageScratch& scratch) {
            slot.result = CReportChartWriter::WriteImage(slot.image, CReportChartWriter::Form::Png, folder,
                                                         CReportChartWriter::Write::NewFile,
                                                         slot.name.empty() ? nullptr : &slot.bytes, &scratch);
        });
    }
}

std::vector<CPackageChartFile> CPackageChartWriter::Finish()
{
    m_tasks.Wait();
    for (Slot& slot : m_slots)
    {
        if (slot.source == nullptr)
            continue;
        m_tasks.Start([&slot, folder = m_folder](CChartImageScratch&) {
            slot.result = CReportChartWriter::WriteImageFile(slot.result.fileName, slot.source->bytes, folder,
                                                             CReportChartWriter::Write::NewFile);
        });
    }
    // The workers' canvases and buffers go with the last image: the project
    // file the save writes next needs memory of its own.
    m_tasks.ReleaseBuffers();
    std::vector<CPackageChartFile> files;
    files.reserve(m_slots.size());
    for (const Slot& slot : m_slots)
        files.push_back({slot.result.fileName, slot.result.written, slot.result.reason});
    m_slots.clear();
    m_siteSlots.clear();
    m_site = nullptr;
    return files;
}
