#include "pooling/StationPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>

#include <sched.h>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "pooling/IPoolingContext.h"
#include "pooling/SimilarityDistance.h"
#include "text/CaseInsensitiveLookup.h"
#include "text/InvisibleCharacters.h"
#include "stations/StringTable.h"
#include "stations/FilePaths.h"
#include "stations/IMessageService.h"
#include "stations/IProgress.h"
#include "stations/Station.h"

namespace
{

constexpr const char* kStationFileExtension = ".XML";
constexpr const char* kLoggerName = "file_logger";
constexpr const char* kWaitTitle = "Please wait...";
constexpr const char* kWaitText = "Loading stations to the Station Manager.";
constexpr const char* kProjectStationText = "project station";
constexpr const char* kSiteOfInterestText = "site of interest";

bool HasStationFileExtension(const std::filesystem::path& path)
{
    return CExtString(path.extension().string()).CompareNoCase(kStationFileExtension) == 0;
}

// Station files directly in folder, sorted by path so that every build sees
// them in the same order.
std::vector<std::string> ListStationFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code code;
    std::filesystem::directory_iterator it(folder, code);
    if (code)
        return files;
    for (const std::filesystem::directory_entry& entry : it)
    {
        std::error_code typeCode;
        if (entry.is_regular_file(typeCode) && HasStationFileExtension(entry.path()))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool FolderExists(const std::string& folder)
{
    std::error_code code;
    return !folder.empty() && std::filesystem::is_directory(folder, code);
}

void LogWarning(const std::string& text)
{
    if (const auto logger = spdlog::get(kLoggerName))
        logger->warn(text);
}

// Replaces every record of that number by a copy of record.
void ReplaceNumber(std::vector<CStationScale>& records, const CStationScale& record)
{
    for (CStationScale& existing : records)
    {
        if (existing.number == record.number)
            existing = record;
    }
}

template <typename Container>
CExtString JoinSorted(const Container& items)
{
    CExtString text;
    for (const auto& item : items)
    {
        if (!text.empty())
            text += ",";
        text += fmt::format("{}", item);
    }
    return text;
}

// Steps the progress bar once per file and removes it on every way out.
class CProgressScope
{
public:
    CProgressScope(CIProgress* progress, int total) : m_progress(progress)
    {
        if (m_progress)
            m_progress->StartProgress(total);
    }
    ~CProgressScope() { End(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

    void Step()
    {
        if (m_progress)
            m_progress->StepProgress();
    }
    void End()
    {
        if (m_progress)
            m_progress->EndProgress();
        m_progress = nullptr;
    }

private:
    CIProgress* m_progress;
};

// Files one reading thread takes on at the least, and the most threads that
// read: reading a station file costs well under a millisecond, so a small
// pool is not worth a thread, and more threads than this gain nothing.
constexpr std::size_t kFilesPerReader = 32;
constexpr unsigned kMaxReaders = 8;

// The processors this process may run on.
unsigned AvailableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// A station file's record and whether the file loaded.
struct LoadedRecord
{
    CStationScale record;
    bool loaded = false;
};

// The records of the files, in the files' order, each filled by
// CStationScale::LoadFromFile with the supplementary value. The files are
// independent: they are read by the calling thread and a few threads of
// their own, each with its own folder listings, while the progress steps on
// the calling thread once per file read. The readers touch nothing but
// their records and read the project's settings only.
std::vector<LoadedRecord> LoadRecords(const std::vector<std::string>& files, int supplementary,
                                      CProgressScope& progress)
{
    std::vector<LoadedRecord> records(files.size(), LoadedRecord{CStationScale(supplementary), false});

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> read{0};
    // The calling thread steps the progress for every file read so far.
    std::size_t stepped = 0;
    const auto stepRead = [&] {
        for (const std::size_t now = read; stepped < now; ++stepped)
            progress.Step();
    };
    const unsigned readers = std::clamp<unsigned>(static_cast<unsigned>(files.size() / kFilesPerReader), 1,
                                                  std::min(kMaxReaders, AvailableProcessors()));
    // The failure of each reader; the calling thread throws the first again.
    std::vector<std::exception_ptr> failures(readers);
    // Reader 0 is the calling thread.
    const auto readFiles = [&](unsigned reader) {
        try
        {
            CCaseInsensitiveLookup lookup;
            for (std::size_t i = next++; i < files.size(); i = next++)
            {
                LoadedRecord& loaded = records[i];
                loaded.loaded = loaded.record.LoadFromFile(CExtString(files[i]), &lookup);
                ++read;
                if (reader == 0)
                    stepRead();
            }
        }
        catch (...)
        {
            failures[reader] = std::current_exception();
            // The others stop at their next file.
            next = files.size();
        }
    };

    std::vector<std::thread> threads;
    for (unsigned reader = 1; reader < readers; ++reader)
    {
        try
        {
            threads.emplace_back(readFiles, reader);
        }
        catch (const std::system_error&)
        {
            break;  // no more threads to be had: fewer readers
        }
    }
    readFiles(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
    {
        if (failure)
            std::rethrow_exception(failure);
    }
    stepRead();
    return records;
}

}  // namespace

CIPoolingContext* CStationPool::Context() const
{
    return m_context != nullptr ? m_context : GetPoolingContext();
}

void CStationPool::ShowWarning(const CExtString& text) const
{
    LogWarning(text);
    // The warnings quote file and folder names: their invisible format
    // characters are shown as escapes, so that none turns the rest of the
    // box around or hides in a name.
    if (m_messages)
        m_messages->ShowMessage(EscapeInvisibleCharacters(text), CIMessageService::Icon::Warning,
                                CIMessageService::Buttons::Ok);
}

int CStationPool::CountStationFiles(const CExtString& folder)
{
    if (!FolderExists(folder))
        return 0;
    return static_cast<int>(ListStationFiles(folder).size());
}

const std::vector<CStationScale>* CStationPool::GetStationPool()
{
    if (!m_pool)
    {
        // The notice goes also when the build throws.
        struct CWaitNotice
        {
            explicit CWaitNotice(CIProgress* progress) : shown(progress)
            {
                if (shown)
                    shown->ShowWaitNotice(kWaitTitle, kWaitText);
            }
            ~CWaitNotice()
            {
                if (shown)
                    shown->HideWaitNotice();
            }
            CWaitNotice(const CWaitNotice&) = delete;
            CWaitNotice& operator=(const CWaitNotice&) = delete;
            CIProgress* shown;
        } notice(m_progress);
        BuildStationPool();
    }
    return m_pool ? &*m_pool : nullptr;
}

void CStationPool::ClearStationPool()
{
    m_pool.reset();
}

bool CStationPool::BuildStationPool()
{
    m_pool.reset();
    CIPoolingContext* document = Context();
    if (document == nullptr)
        return false;

    // 1. What the project says.
    const CExtString datasetFolder = document->GetDatasetFolder();

    // 2. The dataset's station files, each of which must exist.
    std::vector<std::string> datasetFiles;
    CCaseInsensitiveLookup lookup;
    for (const CExtString& fileName : document->GetDatasetStationFileNames())
    {
        const std::optional<std::string> found = lookup.Resolve(JoinDatasetPath(datasetFolder, fileName));
        std::error_code code;
        if (!found || !std::filesystem::is_regular_file(*found, code))
        {
            ShowWarning(FormatStringTableText(StringId::kPoolDatasetFileMissing, {fileName, datasetFolder}));
            return false;
        }
        datasetFiles.push_back(*found);
    }

    // 3. The supplementary folder, asked for again when the project uses one
    // that is missing here or holds no station files; a project that never
    // set one is not asked.
    bool usesSupplementary = document->UsesSupplementaryData();
    CExtString supplementaryFolder = document->GetSupplementaryFolder();
    if (usesSupplementary && !(FolderExists(supplementaryFolder) && CountStationFiles(supplementaryFolder) > 0))
    {
        document->SelectSupplementaryFolder();
        usesSupplementary = document->UsesSupplementaryData();
        supplementaryFolder = document->GetSupplementaryFolder();
    }

    // 4. Its station files.
    std::vector<std::string> supplementaryFiles;
    if (usesSupplementary && !supplementaryFolder.empty())
        supplementaryFiles = ListStationFiles(supplementaryFolder);

    // 5. Progress over both lists.
    CProgressScope progress(m_progress, static_cast<int>(datasetFiles.size() + supplementaryFiles.size()));

    // 6. Dataset records; files that do not load are left out silently, but
    // a file that could not be read for want of memory fails the build
    // (std::bad_alloc from the readers): no pool is kept, and the next use
    // builds it again.
    std::vector<CStationScale> records;
    records.reserve(datasetFiles.size() + supplementaryFiles.size());
    std::set<std::uint32_t> datasetNumbers;
    std::vector<LoadedRecord> loaded = LoadRecords(datasetFiles, 0, progress);
    for (std::size_t i = 0; i < datasetFiles.size(); ++i)
    {
        if (loaded[i].loaded)
        {
            datasetNumbers.insert(loaded[i].record.number);
            records.push_back(std::move(loaded[i].record));
        }
        else
            LogWarning(fmt::format("Station pool: the dataset station file '{}' was not loaded", datasetFiles[i]));
    }

    // 7. Supplementary records replace dataset records of their number.
    std::set<std::uint32_t> supplementaryNumbers;
    std::set<std::uint32_t> duplicateNumbers;
    std::set<CExtString> failedFiles;
    loaded = LoadRecords(supplementaryFiles, 1, progress);
    for (std::size_t i = 0; i < supplementaryFiles.size(); ++i)
    {
        const CStationScale& record = loaded[i].record;
        if (loaded[i].loaded && record.HasAmFile())
        {
            if (datasetNumbers.count(record.number) != 0)
                ReplaceNumber(records, record);
            else
                records.push_back(record);
            if (!supplementaryNumbers.insert(record.number).second)
                duplicateNumbers.insert(record.number);
        }
        else
            failedFiles.insert(CExtString(std::filesystem::path(supplementaryFiles[i]).filename().string()));
    }
    loaded.clear();

    // 8. What the user should know about the supplementary folder.
    if (!duplicateNumbers.empty())
        ShowWarning(FormatStringTableText(StringId::kPoolDuplicateNumbers,
                                          {JoinSorted(duplicateNumbers), supplementaryFolder}));
    if (!failedFiles.empty())
        ShowWarning(
            FormatStringTableText(StringId::kPoolFilesNotLoaded, {supplementaryFolder, JoinSorted(failedFiles)}));

    // 9. The project's supplementary or edited stations.
    const CStation* site = document->GetSiteOfInterest();
    for (int i = 0; i < document->GetStationCount(); ++i)
    {
        const CStation* station = document->GetStationAt(i);
        if (station == nullptr || (site != nullptr && station->GetNumber() == site->GetNumber()))
            continue;
        if (station->IsSupplementary() == 0 && station->IsModified() == 0)
            continue;
        CStationScale record(0);
        if (!record.FillFromStation(*station))
        {
            progress.End();
            ShowWarning(FormatStringTableText(StringId::kPoolLoadFailed, {kProjectStationText}));
            return false;
        }
        if (datasetNumbers.count(record.number) != 0)
        {
            record.editedInProject = 1;
            ReplaceNumber(records, record);
        }
        else if (supplementaryNumbers.count(record.number) != 0)
            ReplaceNumber(records, record);
        else
            records.push_back(std::move(record));
    }

    // 10. The site of interest replaces its record; it is not added.
    if (site != nullptr)
    {
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const CStationScale& r) { return r.number == site->GetNumber(); });
        CStationScale record(0);
        if (!record.FillFromStation(*site))
        {
            progress.End();
            ShowWarning(FormatStringTableText(StringId::kPoolLoadFailed, {kSiteOfInterestText}));
            return false;
        }
        if (found != records.end())
        {
            if (found->supplementary == 0 && found->editedInProject != 0)
                record.editedInProject = 1;
            ReplaceNumber(records, record);
        }
    }

    // 11. By number.
    std::stable_sort(records.begin(), records.end(), [](const CStationScale& a, const CStationScale& b) {
        return CompareStationScaleNumbers(a, b) < 0;
    });
    m_pool = std::move(records);

    // 12. Announce the new pool.
    progress.End();
    document->OnStationPoolBuilt(this);
    return true;
}

std::vector<CStationScale> CStationPool::RankStationPool(double areaSite, unsigned saarSite, double farlSite,
                                                         double fpextSite, int& n, bool smallCatchment,
                                                         unsigned saar9120Site, double farl2015Site,
                                                         double bfihost19ScaledSite)
{
    const std::vector<CStationScale>* pool = GetStationPool();
    if (pool == nullptr)
    {
        n = 0;
        return {};
    }
    const double lnAreaSite = std::log(areaSite);
    const double lnSaarSite = std::log(static_cast<double>(saarSite));
    const CIPoolingContext* document = Context();
    const int methodYear = document != nullptr ? document->GetMethodYear() : 0;

    // The distance of every record (the record's own for any other method
    // year); only the records handed out are copied.
    const int count = static_cast<int>(pool->size());
    std::vector<float> distances(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const CStationScale& record = (*pool)[static_cast<std::size_t>(i)];
        float& d = distances[static_cast<std::size_t>(i)];
        if (methodYear == CIPoolingContext::kMethodYear2008)
            d = record.GetDistance2008(lnAreaSite, lnSaarSite, farlSite, fpextSite, smallCatchment);
        else if (methodYear == CIPoolingContext::kMethodYear2025)
            d = record.GetDistance2025(lnAreaSite, saar9120Site, farl2015Site, fpextSite, bfihost19ScaledSite);
        else
            d = record.distance;
    }

    // Stable, with distances that are not finite last: equal distances keep
    // the pool's order by number.
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&distances](int a, int b) {
        return IsDistanceBefore(distances[static_cast<std::size_t>(a)], distances[static_cast<std::size_t>(b)]);
    });

    if (n <= 0 || n >= count)
        n = count;
    std::vector<CStationScale> ranked;
    ranked.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
    {
        const int i = order[static_cast<std::size_t>(k)];
        ranked.push_back((*pool)[static_cast<std::size_t>(i)]);
        ranked.back().distance = distances[static_cast<std::size_t>(i)];
    }
    return ranked;
}
