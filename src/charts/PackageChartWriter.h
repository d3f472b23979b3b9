#pragma once

// The chart images of a package save: every group's report images as PNG
// files in the output folder, the groups' charts built one after another on
// the calling thread (the chart builders read the open project and the
// group, and the map is a window) while worker threads paint, encode and
// write the charts already built. The site of interest's charts are the
// same for every group of one site: they are drawn for the first such group
// and their files written again for the others. The files are new files,
// not flushed to disk: the save flushes its whole set once before it puts
// the set in place. The workers are those of CChartImageTasks.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QByteArray>

#include "charts/ChartImageTasks.h"
#include "charts/ReportChartWriter.h"
#include "project/IHost.h"

class CStation;
class CStationScale;

class CPackageChartWriter : public CIPackageCharts
{
public:
    // The coastline as CReportChartWriter reads it; the images go into the
    // folder (bytes, used as they are) under names that must be free.
    CPackageChartWriter(const std::string& startupFolder, const CExtString& folder);
    // Waits for the images still being written.
    ~CPackageChartWriter() override;
    CPackageChartWriter(const CPackageChartWriter&) = delete;
    CPackageChartWriter& operator=(const CPackageChartWriter&) = delete;

    // Told the index of each group (from 0) before it is drawn.
    void SetGroupProgress(std::function<void(int index)> progress) { m_progress = std::move(progress); }
    // The station pool of the histograms, in place of the program's (tests
    // and benchmarks).
    void SetStationPool(const std::vector<CStationScale>* pool) { m_writer.SetStationPool(pool); }

    // Draws the group's images and hands them to the workers; the files are
    // named prefix + chart name + ".png". Waits first until the workers have
    // only a few images left (CChartImageTasks::GetBusyCount).
    void AddGroup(CPoolingGroup& group, const CExtString& prefix) override;
    // Waits for every image handed on; their files in the order drawn.
    std::vector<CPackageChartFile> Finish() override;

private:
    struct Slot
    {
        CReportChartWriter::PendingImage image;
        CReportChartWriter::WrittenImage result;
        // A site chart drawn for an earlier group: the slot whose file this
        // one repeats, and the name of the chart without its prefix.
        const Slot* source = nullptr;
        // A site chart's file, kept for the groups that repeat it.
        QByteArray bytes;
        std::string name;
    };

    CReportChartWriter m_writer;
    CExtString m_folder;
    std::function<void(int)> m_progress;
    int m_groups = 0;
    // A deque: a worker's slot stays where it is while more are added.
    std::deque<Slot> m_slots;
    // The site whose charts were drawn, and their slots.
    const CStation* m_site = nullptr;
    std::vector<const Slot*> m_siteSlots;
    // Last, so that it waits for its tasks before the slots go.
    CChartImageTasks m_tasks;
};
