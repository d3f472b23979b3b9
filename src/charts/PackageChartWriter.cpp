#include "charts/PackageChartWriter.h"

#include <QThreadPool>

CPackageChartWriter::CPackageChartWriter(const std::string& startupFolder, const CExtString& folder)
    : m_writer(startupFolder, CReportChartWriter::Form::Png), m_folder(folder)
{
}

CPackageChartWriter::~CPackageChartWriter()
{
    WaitForImages();
}

void CPackageChartWriter::Start(std::function<void()> task)
{
    ++m_pending;
    QThreadPool::globalInstance()->start([task = std::move(task), &done = m_done] {
        task();
        done.release();
    });
}

void CPackageChartWriter::WaitForImages()
{
    m_done.acquire(m_pending);
    m_pending = 0;
}

void CPackageChartWriter::AddGroup(CPoolingGroup& group, const CExtString& prefix)
{
    if (m_progress)
        m_progress(m_groups);
    ++m_groups;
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
        Start([&slot, folder] {
            QByteArray bytes = CReportChartWriter::EncodeImage(slot.image, CReportChartWriter::Form::Png);
            slot.image.Release();
            slot.result = CReportChartWriter::WriteImageFile(slot.result.fileName, bytes, folder,
                                                             CReportChartWriter::Write::NewFile);
            if (!slot.name.empty())
                slot.bytes = std::move(bytes);
        });
    }
}

std::vector<CPackageChartFile> CPackageChartWriter::Finish()
{
    WaitForImages();
    for (Slot& slot : m_slots)
    {
        if (slot.source == nullptr)
            continue;
        Start([&slot, folder = m_folder] {
            slot.result = CReportChartWriter::WriteImageFile(slot.result.fileName, slot.source->bytes, folder,
                                                             CReportChartWriter::Write::NewFile);
        });
    }
    WaitForImages();
    std::vector<CPackageChartFile> files;
    files.reserve(m_slots.size());
    for (const Slot& slot : m_slots)
        files.push_back({slot.result.fileName, slot.result.written, slot.result.reason});
    m_slots.clear();
    m_siteSlots.clear();
    m_site = nullptr;
    return files;
}
