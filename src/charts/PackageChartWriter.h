#pragma once

// The chart images of a package save: every group's report images as PNG
// files in the output folder, the groups drawn one after another on the
// calling thread (the chart builders read the open project and the group,
// and the map is a window) while worker threads encode and write the images
// already drawn. The files are written atomically but not flushed to disk:
// the save flushes its whole set once before it puts the set in place.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QThreadPool>

#include "charts/ReportChartWriter.h"
#include "project/IHost.h"

class CStationScale;

class CPackageChartWriter : public CIPackageCharts
{
public:
    // The coastline as CReportChartWriter reads it; the images go into the
    // folder (bytes, used as they are).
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
    // The number of worker threads (by default one per processor).
    void SetThreadCount(int count);

    // Draws the group's images and hands them to the workers; the files are
    // named prefix + chart name + ".png".
    void AddGroup(CPoolingGroup& group, const CExtString& prefix) override;
    // Waits for every image handed on; their files in the order drawn.
    std::vector<CPackageChartFile> Finish() override;

private:
    struct Slot
    {
        CReportChartWriter::PendingImage image;
        CReportChartWriter::WrittenImage result;
    };

    CReportChartWriter m_writer;
    CExtString m_folder;
    std::function<void(int)> m_progress;
    int m_groups = 0;
    // A deque: a worker's slot stays where it is while more are added.
    std::deque<Slot> m_slots;
    QThreadPool m_workers;
};
