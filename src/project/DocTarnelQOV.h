#pragma once

// The project document: the analysis options of the open project that the
// statistics, QMED and pooling code read, the current station, and the
// project's return periods and user-defined distributions.
//
// Code without a document pointer reaches the open project through
// GetProjectDocument(); it must not keep the pointer, since the open project
// changes.

#include "project/PeakFlowsDataset.h"
#include "series/ExtString.h"
#include "series/ParameterSet.h"
#include "series/UserParameters.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CIDocView;
class CIHost;
class CIMessageService;
class CPoolingGroup;
class CStation;

class CDocTarnelQOV
{
public:
    // Defaults of a new project.
    static constexpr double kDefaultPotDispersion = 1.38;
    static constexpr int kDefaultResamplingCount = 199;
    static constexpr int kDefaultConfidenceLevel = 95;
    static constexpr int kDefaultSiteCIFitting = 8;
    static constexpr int kDefaultSiteCITechnique = 4;
    static constexpr int kDefaultSiteCISkewness = 0;
    static constexpr int kDefaultHeterogeneitySimulations = 500;

    // Standardisation options of the single-site, pooled and historical
    // analyses.
    static constexpr int kStandardiseByMean = 0;
    static constexpr int kStandardiseByMedian = 1;  // the station's QMED (historical: the AM median)
    static constexpr int kStandardiseByUserValue = 2;
    static constexpr int kNotStandardised = 3;

    // Scales of GetReturnPeriods.
    static constexpr int kScaleYears = 0;
    static constexpr int kScaleProbability = 1;
    static constexpr int kScaleReducedVariate = 2;

    // The list a new project starts from (years).
    static const std::vector<int>& GetBuiltInReturnPeriods();

    // The defaults above; the seed is the clock at construction.
    CDocTarnelQOV();
    CDocTarnelQOV(const CDocTarnelQOV&) = delete;
    CDocTarnelQOV& operator=(const CDocTarnelQOV&) = delete;
    virtual ~CDocTarnelQOV();

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // --- Current station: the one the single-site views show (not owned).
    CStation* GetCurrentStation() const { return m_currentStation; }
    void SetCurrentStation(CStation* station) { m_currentStation = station; }

    // --- Analysis options
    // "UseQOVRejectedPORs": nonzero uses the flows inside rejected periods.
    // Setters of this group mark the document modified when the value changes.
    int GetUseRejectedPeriods() const { return m_useRejectedPeriods; }
    void SetUseRejectedPeriods(int use);
    // Lets the QMED of a short annual-maximum record come from POT data.
    int GetUsePotQmed() const { return m_usePotQmed; }
    void SetUsePotQmed(int use);
    // "POTDispersion": only 0 < value < 5.
    double GetPotDispersion() const { return m_potDispersion; }
    void SetPotDispersion(double dispersion);
    // Number of bootstrap resamples: only 199, 999 or 4999.
    int GetResamplingCount() const { return m_resamplingCount; }
    void SetResamplingCount(int count);
    // Confidence level in percent: only 1 to 100.
    int GetConfidenceLevel() const { return m_confidenceLevel; }
    void SetConfidenceLevel(int percent);
    // "SeedUseTime": exactly 1 takes the seed from the clock.
    int GetSeedUseTime() const { return m_seedUseTime; }
    void SetSeedUseTime(int useTime);
    // Stores the seed without marking the document modified.
    void SetRandomSeed(int seed) { m_randomSeed = seed; }
    // The current time in seconds while the seed comes from the clock, else
    // the stored seed.
    int GetRandomSeed() const;
    // Simulations of the heterogeneity and goodness-of-fit measures: only
    // values above 1.
    int GetHeterogeneitySimulations() const { return m_heterogeneitySimulations; }
    void SetHeterogeneitySimulations(int count);
    // Historical method of the historical-data view: 0 systematic, 1 with
    // flow, 2 event only.
    int GetHistoricChartOption() const { return m_historicChartOption; }
    void SetHistoricChartOption(int option);

    // --- Single-site confidence intervals
    // The distribution code (8 and above: a user-defined set), the
    // fitting-method bit and the skewness correction (0 none, 1 to 4).
    void GetSiteCISettings(int& fitting, int& technique, int& skewness) const;
    // Fitting accepted up to 8 + CountUserFittings(); a new fitting sets the
    // changed flag and, unless it is 4, resets the skewness to 0 and ignores
    // the skewness argument. Technique only 1, 2, 4 or 8; skewness only 1 to 4.
    void SetSiteCISettings(int fitting, int technique, int skewness);
    // Nonzero once the confidence-interval fitting has been changed.
    int GetSiteCIChanged() const { return m_siteCIChanged; }

    // --- Standardisation
    // Single-site option 0 to 3; the setter ignores larger values.
    int GetSiteStandardisation() const { return m_siteStandardisation; }
    void SetSiteStandardisation(unsigned option);
    // Pooled option: 1 standardises by the median, any other by the mean.
    int GetPooledStandardisation() const { return m_pooledStandardisation; }
    void SetPooledStandardiseMode(unsigned option);
    // Historical option: 1 standardises by the median of the annual maxima.
    int GetHistoricStandardiseMode() const { return m_historicStandardisation; }
    void SetHistoricStandardiseMode(unsigned option);
    // The divisor that turns the station's flows (null: the current station)
    // into growth factors: option 0 the mean of its annual maxima, option 1
    // its QMED (GetStationQMED), 2 and 3 the value 1. floodYears asks for the
    // flood-year mean or median. A result that is not a positive finite number
    // (no value, a failed QMED) and a missing station give 1.
    float GetStandardisationFactor(CStation* station = nullptr, bool floodYears = false) const;
    // The divisor of the historical analysis: the median of the station's
    // annual maxima (null: the current station) when the historical option is
    // 1, else 1; also 1 without a station or value.
    float GetSiteStandardisationValue(CStation* station = nullptr) const;

    // --- Return periods and growth-curve scale
    // Years, in list order; the setter replaces the list.
    const std::vector<int>& GetReturnPeriodList() const { return m_returnPeriods; }
    void SetReturnPeriods(const std::vector<int>& periods);
    // One value per return period, each first raised to 1.00001 when not
    // greater: scale 0 years, 1 the non-exceedance probability 1 - 1/T, 2 the
    // reduced variate of GetReducedVariate(); a scale above 2 is scale 0.
    std::vector<double> GetReturnPeriods(int scale) const;
    // Reduced variate of the growth curves: 1 Gumbel, any other logistic.
    int GetReducedVariate() const { return m_reducedVariate; }
    void SetReducedVariate(int kind) { m_reducedVariate = kind; }

    // --- User-defined distributions
    // A copy of record i; past either end a record with an empty name and a
    // nonzero excluded flag.
    tag_user_parameters GetUserFitting(int index) const;
    bool HasUserFittings() const { return !m_userFittings.empty(); }
    // Records before the first one without a name whose excluded flag is 0.
    int CountUserFittings() const;
    void SetUserFittings(const std::vector<tag_user_parameters>& fittings);

    // --- Sample L-moments, distribution fits and quantiles
    // (DocTarnelQOVFitting.cpp): the routines of series/Fitting.h and
    // series/Quantiles.h, which hold their contracts, under the document.
    static int CountDistinctValues(std::span<const float> x);
    static int CalcSampleLMoments(double& l1, double& l2, double& t3, double& t4, double& lcv, double& t5,
                                  std::span<float> x, bool nonFloodAdjust, int fullCount);
    static ParameterSet FitDistribution(int code, int method, int skewCode, std::span<float> x,
                                        int standardisation, float qmed);
    static std::vector<double> CalcQuantiles(int code, const ParameterSet& parameters, std::span<const double> F);
    static std::vector<double> CalcCdf(int code, const ParameterSet& parameters, std::span<const double> x);
    static double GetQuantileForReturnPeriod(int code, const ParameterSet& parameters, double returnPeriod);
    static double GetQuantile(int code, const ParameterSet& parameters, int returnPeriod);

    // --- Shell services and stations (DocTarnelQOVStations.cpp)
    // The main window's services and the message boxes; not owned, null
    // without a shell (then nothing is asked and nothing shown).
    CIHost* GetHost() const { return m_host; }
    void SetHost(CIHost* host) { m_host = host; }
    CIMessageService* GetMessageService() const { return m_messages; }
    void SetMessageService(CIMessageService* messages) { m_messages = messages; }
    // The project's supplementary station folder and whether the project
    // uses one (station loading ignores an empty folder text).
    bool UsesSupplementaryData() const { return m_useSupplementaryData; }
    CExtString GetSupplementaryFolder() const { return m_supplementaryFolder; }
    void SetSupplementaryData(bool use, const CExtString& folder);
    // The label of a station wherever stations are listed; empty for null.
    CExtString FormatStationLabel(const CStation* station) const;
    // The "export site" command: asks for a station file name (XML files
    // only, in the last save folder, offering "<number>.XML") and saves the
    // station there with its series files. False when cancelled or failed.
    bool ExportSite(CStation* station);

    // --- Method year, stations, dataset and views (DocTarnelQOVProject.cpp)
    static constexpr int kMethodYear2008 = 2008;
    static constexpr int kMethodYear2025 = 2025;
    // Hint of a new station pool; the object is the pool's record array.
    static constexpr int kHintStationPool = 256;

    // The estimation method year, 2008 or 2025: it selects the QMED equation,
    // the urban adjustment, the donor correlation, the weighting constants
    // and the similarity distance. The setter refuses other years (false).
    int GetMethodYear() const { return m_methodYear; }
    bool IsMethodYear2025() const { return m_methodYear == kMethodYear2025; }
    bool SetMethodYear(int year);
    // The project's stations in list order, owned by the document.
    int GetStationCount() const { return static_cast<int>(m_stations.size()); }
    // Null for an index outside the list.
    CStation* GetStationAt(int index) const;
    // The project's station with that number, or null.
    CStation* FindStation(std::uint32_t number) const;
    bool HasStation(std::uint32_t number) const { return FindStation(number) != nullptr; }
    // Appends the station, which the document then owns (the pointer is
    // emptied); 0 for a null station (the caller keeps nothing), else 1.
    // notifyTree asks for the project tree to show it; the shell's tree
    // follows the document's hints.
    int AddStation(std::unique_ptr<CStation>& station, bool notifyTree);
    // The site of interest: one of the project's stations, or null.
    CStation* GetSiteOfInterest() const { return m_siteOfInterest; }
    void SetSiteOfInterest(CStation* station) { m_siteOfInterest = station; }
    // Runs the supplementary-folder dialog through the host. On OK the use
    // flag and the folder become the chosen ones (the flag may come back
    // cleared) and the folder counts as confirmed; on Cancel, or without a
    // host, nothing changes.
    void SelectSupplementaryFolder();
    bool IsSupplementaryFolderConfirmed() const { return m_supplementaryFolderConfirmed; }
    // The peak-flow dataset the project was created with, as a copy.
    CPeakFlowsDataset GetPeakFlowsDataset() const { return m_peakFlowsDataset; }
    void SetPeakFlowsDataset(const CPeakFlowsDataset& dataset) { m_peakFlowsDataset = dataset; }
    // Views told of changes, in the order they were added (not owned).
    void AddView(CIDocView* view);
    void RemoveView(CIDocView* view);
    // Tells every view except the sender of a change (hint bits and the
    // object concerned, see CIDocView).
    void UpdateAllViewsEx(CIDocView* sender, int hint, const void* object);

    // --- Pooling options (DocTarnelQOVPooling.cpp)
    static constexpr int kDefaultMaxDonorGroupSize = 10;
    // The most QMED donor candidates kept for a site; the setter accepts
    // values of at least 1.
    int GetMaxDonorGroupSize() const { return m_maxDonorGroupSize; }
    void SetMaxDonorGroupSize(int size);
    // Nonzero: donor candidates must be suitable for QMED.
    int GetDonorDialogOption() const { return m_donorDialogOption; }
    void SetDonorDialogOption(int option) { m_donorDialogOption = option; }
    // The pooling group the pooled views show (not owned); may be null.
    CPoolingGroup* GetActivePoolingGroup() const { return m_activePoolingGroup; }
    void SetActivePoolingGroup(CPoolingGroup* group) { m_activePoolingGroup = group; }

private:
    void Store(int& field, int value);

    bool m_modified = false;
    CStation* m_currentStation = nullptr;

    int m_useRejectedPeriods = 0;
    int m_usePotQmed = 1;
    double m_potDispersion = kDefaultPotDispersion;
    int m_randomSeed = 0;
    int m_resamplingCount = kDefaultResamplingCount;
    int m_confidenceLevel = kDefaultConfidenceLevel;
    int m_seedUseTime = 1;
    int m_siteCIFitting = kDefaultSiteCIFitting;
    int m_siteCITechnique = kDefaultSiteCITechnique;
    int m_siteCISkewness = kDefaultSiteCISkewness;
    int m_heterogeneitySimulations = kDefaultHeterogeneitySimulations;
    int m_siteCIChanged = 1;
    int m_historicChartOption = 0;

    int m_siteStandardisation = kNotStandardised;
    int m_pooledStandardisation = kStandardiseByMedian;
    int m_historicStandardisation = kNotStandardised;

    std::vector<int> m_returnPeriods;
    int m_reducedVariate = 0;
    std::vector<tag_user_parameters> m_userFittings;

    CIHost* m_host = nullptr;
    CIMessageService* m_messages = nullptr;
    bool m_useSupplementaryData = false;
    CExtString m_supplementaryFolder;

    int m_methodYear = kMethodYear2008;
    std::vector<std::unique_ptr<CStation>> m_stations;
    CStation* m_siteOfInterest = nullptr;
    bool m_supplementaryFolderConfirmed = false;
    CPeakFlowsDataset m_peakFlowsDataset;
    std::vector<CIDocView*> m_views;

    int m_maxDonorGroupSize = kDefaultMaxDonorGroupSize;
    int m_donorDialogOption = 1;
    CPoolingGroup* m_activePoolingGroup = nullptr;
};

// The open project, null when none is open. Not owned.
CDocTarnelQOV* GetProjectDocument();
// Makes the document the open project (the application, or a test); returns
// the one that was open before.
CDocTarnelQOV* SetProjectDocument(CDocTarnelQOV* document);
