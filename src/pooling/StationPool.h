#pragma once

// The station pool: one summary record (CStationScale) for every candidate
// station of pooling groups and donor searches — every station file of the
// project's peak-flow dataset and of its supplementary folder, with the
// project's own supplementary or edited stations and its site of interest
// laid over them — sorted by number. Built on first use, kept until cleared
// (a project is opened or created, the default dataset changes, a pooling
// group is built) and rebuilt on the next request; rankings hand out copies
// ordered by similarity distance to a site.
//
// The program keeps one pool for its main window. Messages go through the
// message service and the wait notice and progress bar through the progress
// interface, each only when one is given. The station files of a build are
// read by a few threads at once (each file on its own; the records keep the
// files' order), while the calling thread, which reads too, steps the
// progress bar and shows the messages.

#include <optional>
#include <vector>

#include "pooling/StationScale.h"
#include "text/ExtString.h"
#include "series/Object.h"

class CIPoolingContext;
class CStation;
class CIMessageService;
class CIProgress;

class CStationPool : public CObject
{
public:
    CStationPool() = default;
    CStationPool(const CStationPool&) = delete;
    CStationPool& operator=(const CStationPool&) = delete;
    virtual ~CStationPool() = default;

    // The project the pool is built for; null (the default) means the open
    // project (GetPoolingContext).
    void SetContext(CIPoolingContext* context) { m_context = context; }
    void SetMessageService(CIMessageService* messages) { m_messages = messages; }
    void SetProgress(CIProgress* progress) { m_progress = progress; }

    // The pool, built first (behind the wait notice) when there is none; null
    // when that build fails. A pool may be empty. A station file that could
    // not be read for want of memory fails the build with std::bad_alloc
    // (never a pool without the station); the command that asked fails, and
    // its next use builds the pool again. Owned by this object and
    // valid until the next clear or build.
    const std::vector<CStationScale>* GetStationPool();
    // Builds the pool anew; false (and no pool) on failure, after a message.
    // A successful build is announced to the project's views with
    // its hint for the station pool and this pool as the object.
    bool BuildStationPool();
    void ClearStationPool();
    bool HasStationPool() const { return m_pool.has_value(); }
    // Refills every record of the station's number from the station (after
    // the station was edited); a record whose refill fails stays as it was.
    // Counts the records refilled and the refills that failed; nothing
    // without a pool.
    void RefillStationRecords(const CStation& station, int& refilled, int& failed);

    // Copies of the pool records ranked by similarity distance to the site,
    // ascending, by the project's method year (2008: the four-descriptor or,
    // with smallCatchment, the two-descriptor form; 2025: the five-descriptor
    // form; any other year keeps the records' distances). Distances that are
    // not finite (a zero descriptor) go last; equal distances keep pool order.
    // n <= 0 or n >= the pool size returns all records and sets n to their
    // number; otherwise the n nearest. Empty (n 0) when there is no pool.
    std::vector<CStationScale> RankStationPool(double areaSite, unsigned saarSite, double farlSite,
                                               double fpextSite, int& n, bool smallCatchment,
                                               unsigned saar9120Site, double farl2015Site,
                                               double bfihost19ScaledSite);

    // Regular files directly in folder whose extension is ".XML" in any
    // letter case; 0 when the folder does not exist.
    static int CountStationFiles(const CExtString& folder);

private:
    CIPoolingContext* Context() const;
    void ShowWarning(const CExtString& text) const;

    CIPoolingContext* m_context = nullptr;
    CIMessageService* m_messages = nullptr;
    CIProgress* m_progress = nullptr;
    std::optional<std::vector<CStationScale>> m_pool;
};
