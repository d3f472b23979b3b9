// Regional statistics of a pooling group: the discordancy of each member and
// the heterogeneity and goodness-of-fit test over the members' L-moments
// (series/lmom/RegionalTest.h), with the result records the views read.

#include "pooling/PoolingGroup.h"

#include <algorithm>
#include <exception>

#include "pooling/GoodnessOfFitResult.h"
#include "pooling/HeterogeneityResult.h"
#include "pooling/IPoolingContext.h"
#include "series/AnnualMaxima.h"
#include "series/lmom/Discordancy.h"
#include "series/lmom/RegionalTest.h"
#include "stations/Station.h"

namespace
{

// The workspace's buffers are copied to and from lmom structures of these sizes, so a size change
// on either side fails to compile instead of misaligning rows.
static_assert(CRegionalTestWorkspace::kRowSize == lmom::kSiteRowSize);
static_assert(CRegionalTestWorkspace::kMeasureCount == lmom::kHeterogeneityMeasureCount);
static_assert(CRegionalTestWorkspace::kCandidateCount == lmom::kCandidateCount);
static_assert(CRegionalTestWorkspace::kParameterPlaces == lmom::kCandidateParameterPlaces);
static_assert(CGoodnessOfFitResult::kCandidateCount == lmom::kCandidateCount);

// Without a context, rejected periods are not used.
int UseRejectedOption(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetUseRejectedPeriods() : 0;
}

// Without a context, the context's default number of simulations is used.
int SimulationCount(const CIPoolingContext* document)
{
    return document != nullptr ? document->GetHeterogeneitySimulations()
                               : CIPoolingContext::kDefaultHeterogeneitySimulations;
}

// The sample L-moment row (l1, L-CV, t3, t4, t5) of a station's annual
// maxima divided by divisor; false, with the row untouched, when there are
// none.
bool MemberRow(CStation& station, float divisor, bool useRejected, bool nonFloodYears, double* row)
{
    double l1 = 0.0, l2 = 0.0, t3 = 0.0, t4 = 0.0, lcv = 0.0, t5 = 0.0;
    // A zero return from CalcLMoments means there are no usable maxima, and the caller's row keeps
    // whatever it held.
    if (station.GetAnnualMaxima()->CalcLMoments(l1, l2, t3, t4, lcv, t5, divisor, useRejected, nonFloodYears) == 0)
        return false;
    row[0] = l1;
    row[1] = lcv;
    row[2] = t3;
    row[3] = t4;
    row[4] = t5;
    return true;
}

}  // namespace

// Each member gets a row in member order, so d[i] belongs to m_members[i]. A null member, or one
// without maxima, keeps a row of zeros.
std::vector<double> CPoolingGroup::CalcDiscordancy(int& count)
{
    // Zeroed first so that every failing path reports no values.
    count = 0;
    try
    {
        const bool useRejected = UseRejectedOption(GetContext()) != 0;
        const std::size_t members = m_members.size();
        std::vector<double> rows(members * lmom::kSiteRowSize, 0.0);
        for (std::size_t i = 0; i < members; ++i)
        {
            CStation* member = m_members[i];
            if (member != nullptr)
                MemberRow(*member, static_cast<float>(GetStandardisationValue(member)), useRejected, false,
                          &rows[i * lmom::kSiteRowSize]);
        }
        std::vector<double> d(members);
        // A failed test gives an empty vector, with count still 0.
        if (lmom::Discordancy(rows, d) != lmom::DiscordancyStatus::Ok)
            return {};
        // The count includes null members, whose rows were all zeros.
        count = static_cast<int>(members);
        return d;
    }
    catch (...)
    {
        // Memory ran out: no discordancy, and whatever asked fails with it.
        count = 0;
        throw;
    }
}

// Runs the regional test over the members' L-moments into m_regionalTests and returns 1 on success
// or 0 on failure. The workspace is cleared first, so nothing from an earlier run survives.
int CPoolingGroup::CalcHeterogeneity(bool nonFloodYears, int maxThreads)
{
    CRegionalTestWorkspace& w = m_regionalTests;
    w.Clear();
    try
    {
        const int useRejected = UseRejectedOption(GetContext());
        w.simulations = SimulationCount(GetContext());
        w.recordLengths.reserve(m_members.size());
        w.siteRows.reserve(m_members.size() * lmom::kSiteRowSize);
        double row[lmom::kSiteRowSize] = {};
        for (CStation* member : m_members)
        {
            // Members that are null or have no maxima are dropped, so recordLengths and siteRows
            // stay paired. With three members and one dropped, siteCount is 2 and siteRows holds 2
            // × kSiteRowSize values.
            if (member == nullptr || !MemberRow(*member, 1.0f, useRejected != 0, nonFloodYears, row))
                continue;
            // The record length is counted with the same rejected-period and non-flood options as
            // the member's row.
            w.recordLengths.push_back(
                member->GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, useRejected, nonFloodYears ? 1 : 0));
            w.siteRows.insert(w.siteRows.end(), row, row + lmom::kSiteRowSize);
        }
        w.siteCount = static_cast<int>(w.recordLengths.size());

        lmom::RegionalTestInput input;
        input.recordLengths = w.recordLengths;
        input.siteRows = w.siteRows;
        input.a = w.a;
        input.b = w.b;
        input.seed = m_heterogeneitySeed;
        input.simulations = w.simulations;
        input.probabilities = w.probabilities;
        input.maxThreads = maxThreads;
        lmom::RegionalTestResult r = lmom::RegionalTest(input);
        // On failure the workspace is emptied, so no half-filled results are read later.
        if (r.status != lmom::RegionalTestStatus::Ok)
        {
            w.Clear();
            return 0;
        }
        w.regional = r.regional;
        w.discordancy = std::move(r.discordancy);
        w.vObserved = r.vObserved;
        w.vMean = r.vMean;
        w.vSd = r.vSd;
        w.h = r.h;
        w.z = r.z;
        w.regionalParameters = r.candidateParameters;
        // Packed in the order location, scale, shape, h.
        w.kappa = {r.kappa.location, r.kappa.scale, r.kappa.shape, r.kappa.h};
        w.candidateTau4 = r.candidateTau4;
        w.tau4Bias = r.tau4Bias;
        w.tau4Sd = r.tau4Sd;
        return 1;
    }
    catch (...)
    {
        // Memory ran out: no results are left behind, and whatever asked
        // fails with it.
        w.Clear();
        throw;
    }
}

namespace
{

// Copies the heterogeneity figures of the latest run. The workspace must have been filled by
// CalcHeterogeneity returning 1.
std::unique_ptr<CHeterogeneityResult> HeterogeneityOf(const CRegionalTestWorkspace& w)
{
    auto result = std::make_unique<CHeterogeneityResult>();
    result->regional = w.kappa;
    result->observed = w.vObserved;
    result->simulatedMean = w.vMean;
    result->simulatedSd = w.vSd;
    result->h = w.h;
    result->simulations = w.simulations;
    return result;
}

std::unique_ptr<CGoodnessOfFitResult> GoodnessOfFitOf(const CRegionalTestWorkspace& w)
{
    auto result = std::make_unique<CGoodnessOfFitResult>();
    result->z = w.z;
    result->tau4 = w.candidateTau4;
    result->tau4Sd = w.tau4Sd;
    // A negative count becomes 0 instead of wrapping; -1 would otherwise turn into 4294967295.
    result->simulations = static_cast<unsigned>(std::max(w.simulations, 0));
    return result;
}

}  // namespace

// Reruns the whole regional test on every call, whereas GetRegionalResults runs it once for both
// results.
std::unique_ptr<CHeterogeneityResult> CPoolingGroup::GetHeterogeneity(bool nonFloodYears)
{
    // An empty group returns null without running the test.
    if (m_members.empty() || CalcHeterogeneity(nonFloodYears) != 1)
        return nullptr;
    return HeterogeneityOf(m_regionalTests);
}

std::unique_ptr<CGoodnessOfFitResult> CPoolingGroup::GetGoodnessOfFit(bool nonFloodYears)
{
    if (m_members.empty() || CalcHeterogeneity(nonFloodYears) != 1)
        return nullptr;
    return GoodnessOfFitOf(m_regionalTests);
}

CPoolingGroup::RegionalResults::RegionalResults() = default;
CPoolingGroup::RegionalResults::~RegionalResults() = default;
CPoolingGroup::RegionalResults::RegionalResults(RegionalResults&&) noexcept = default;
CPoolingGroup::RegionalResults& CPoolingGroup::RegionalResults::operator=(RegionalResults&&) noexcept = default;

CPoolingGroup::RegionalResults CPoolingGroup::GetRegionalResults(bool nonFloodYears)
{
    RegionalResults results;
    // On an empty group or a failed test, both results stay null.
    if (m_members.empty() || CalcHeterogeneity(nonFloodYears) != 1)
        return results;
    results.heterogeneity = HeterogeneityOf(m_regionalTests);
    results.goodnessOfFit = GoodnessOfFitOf(m_regionalTests);
    return results;
}
