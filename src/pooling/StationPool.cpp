#include "pooling/StationPool.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "pooling/IPoolingContext.h"
#include "pooling/SimilarityDistance.h"
#include "series/CaseInsensitiveLookup.h"
#include "series/StringTable.h"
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

}  // namespace

CIPoolingContext* CStationPool::Context() const
{
    return m_context != nullptr ? m_context : GetPoolingContext();
}

void CStationPool::ShowWarning(const CExtString& text) const
{
    LogWarning(text);
    if (m_messages)
        m_messages->ShowMessage(text, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok);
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
        if (m_progress)
            m_progress->ShowWaitNotice(kWaitTitle, kWaitText);
        BuildStationPool();
        if (m_progress)
            m_progress->HideWaitNotice();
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

    // 6. Dataset records; files that do not load are left out silently.
    std::vector<CStationScale> records;
    records.reserve(datasetFiles.size() + supplementaryFiles.size());
    std::set<std::uint32_t> datasetNumbers;
    for (const std::string& path : datasetFiles)
    {
        CStationScale record(0);
        if (record.LoadFromFile(CExtString(path), &lookup))
        {
            datasetNumbers.insert(record.number);
            records.push_back(std::move(record));
        }
        else
            LogWarning(fmt::format("Station pool: the dataset station file '{}' was not loaded", path));
        progress.Step();
    }

    // 7. Supplementary records replace dataset records of their number.
    std::set<std::uint32_t> supplementaryNumbers;
    std::set<std::uint32_t> duplicateNumbers;
    std::set<CExtString> failedFiles;
    for (const std::string& path : supplementaryFiles)
    {
        CStationScale record(1);
        if (record.LoadFromFile(CExtString(path), &lookup) && record.HasAmFile())
        {
            if (datasetNumbers.count(record.number) != 0)
                ReplaceNumber(records, record);
            else
                records.push_back(record);
            if (!supplementaryNumbers.insert(record.number).second)
                duplicateNumbers.insert(record.number);
        }
        else
            failedFiles.insert(CExtString(std::filesystem::path(path).filename().string()));
        progress.Step();
    }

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
