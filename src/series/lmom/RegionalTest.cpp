#include "series/lmom/RegionalTest.h"

#include "series/lmom/LgmRandom.h"
#include "series/lmom/SampleLMoments.h"
#include "series/lmom/SimdMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// 256-bit vectors are passed by value only to inlined functions.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace lmom {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Positions in a site row.
constexpr int kRowL1 = 0;
constexpr int kRowLcv = 1;
constexpr int kRowT3 = 2;
constexpr int kRowT4 = 3;
constexpr int kRowT5 = 4;

// Sample L-moments taken of each simulated site: l1, l2, t3, t4.
constexpr int kSimulatedMoments = 4;

// Buckets per value when sorting a site's draws.
constexpr std::size_t kBucketsPerValue = 2;

// Fewest simulated regions worth a thread of their own.
constexpr int kMinSimulationsPerThread = 16;
// Simulated regions a worker takes at a time (about 0.1 ms of work on the
// example region of 19 sites).
constexpr std::size_t kRegionsPerBlock = 4;
// Bytes of a cache line.
constexpr std::size_t kCacheLine = 64;
// Most worker threads one call uses.
constexpr unsigned kMaxThreads = 64;

// What one simulated region contributes.
struct SimulatedRegion {
    std::array<double, kHeterogeneityMeasureCount> v{};
    double t4 = 0.0;  // the region's weighted average t4
    bool valid = false;
};

// Functions that gain from 256-bit vectors get a second build for AVX2,
// chosen at load time; both builds give the same results. Not under the
// thread sanitizer, whose instrumented chooser would run before its runtime.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define TARNEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TARNEL_VECTOR_CLONES
#endif

constexpr std::size_t kLanes = 4;
// A state whose uniform (about 0.5) pads a short last block.
constexpr std::uint32_t kPaddingState = 1u << 30;

// n rounded up to whole blocks of kLanes.
constexpr std::size_t PaddedLength(std::size_t n)
{
    return (n + kLanes - 1) / kLanes * kLanes;
}

// Quantile function of the kappa distribution,
//   x(F) = xi + alpha/k (1 - ((1 - F^h)/h)^k),
// over the generator's states, for the simulation's inner loop.
struct KappaTransform {
    Parameters p;

    double Scalar(double F) const
    {
        const double y = p.h == 0.0 ? -std::log(F) : (1.0 - std::pow(F, p.h)) / p.h;
        if (p.shape == 0.0)
            return p.location - p.scale * std::log(y);
        return p.location + p.scale / p.shape * (1.0 - std::pow(y, p.shape));
    }
};

// x[j] = x(state j / (2^31 - 1)) for j < n. `states` and `x` hold
// PaddedLength(n) places, the states past n being kPaddingState.
// The four steps run as separate passes over the blocks, so that the blocks
// of a pass are independent of each other and overlap in the processor.
// When any lane leaves the vector functions' domains (far tails of extreme
// shapes), and for the k = 0 and h = 0 limits, the whole site goes through
// the scalar form.
TARNEL_VECTOR_CLONES
void ApplyKappa(const KappaTransform& t, const std::uint32_t* states, std::size_t n, double* x)
{
    using namespace simd;
    const Parameters& p = t.p;
    const std::size_t padded = PaddedLength(n);
    bool inRange = p.h != 0.0 && p.shape != 0.0;
    if (inRange) {
        for (std::size_t j = 0; j < padded; j += kLanes) {
            Double4 F;
            for (std::size_t l = 0; l < kLanes; ++l)
                F[l] = LgmRandom::ToUniform(states[j + l]);
            Store4(x + j, p.h * Log4(F));  // h ln F
        }
        for (std::size_t j = 0; j < padded; j += kLanes) {
            const Double4 a = Load4(x + j);
            inRange &= ExpInRange(a);
            Store4(x + j, (1.0 - Exp4(a)) / p.h);  // y = (1 - F^h)/h
        }
        for (std::size_t j = 0; j < padded; j += kLanes) {
            const Double4 y = Load4(x + j);
            inRange &= LogInRange(y);
            Store4(x + j, p.shape * Log4(y));  // k ln y
        }
        const double scale = p.scale / p.shape;
        for (std::size_t j = 0; j < padded; j += kLanes) {
            const Double4 b = Load4(x + j);
            inRange &= ExpInRange(b);
            Store4(x + j, p.location + scale * (1.0 - Exp4(b)));
        }
    }
    if (!inRange) {
        for (std::size_t j = 0; j < n; ++j)
            x[j] = t.Scalar(LgmRandom::ToUniform(states[j]));
    }
}

// Sorts a short array that is nearly in order.
template <typename T>
void InsertionSort(T* v, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        const T key = v[i];
        std::size_t j = i;
        while (j > 0 && v[j - 1] > key) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = key;
    }
}

// Read-only description of the simulation, shared by all workers.
struct SimulationPlan {
    std::vector<int> lengths;
    double totalLength = 0.0;
    std::uint64_t drawsPerRegion = 0;
    int maxLength = 0;
    KappaTransform transform{};
    double a = 0.0;
    double b = 0.0;
    bool unbiased = true;
    // Unbiased probability-weighted-moment weights, per site, divided by n:
    // weights[offset + 3 j + (r - 1)] = j (j-1) .. (j-r+1) / ((n-1) .. (n-r)) / n.
    std::vector<double> weights;
    std::vector<std::size_t> weightOffset;
};

// A worker's array, with a cache line of slack before and after it, so that
// no line holds both one worker's data and another's (the arrays are small
// and would otherwise lie side by side on the heap).
template <class T>
class WorkerArray {
public:
    explicit WorkerArray(std::size_t n, T fill = T{}) : m_storage(n + 2 * kSlack, fill) {}
    T* data() { return m_storage.data() + kSlack; }
    const T* data() const { return m_storage.data() + kSlack; }
    T& operator[](std::size_t i) { return data()[i]; }

private:
    static constexpr std::size_t kSlack = kCacheLine / sizeof(T);
    std::vector<T> m_storage;
};

// Working space of one worker.
struct WorkerBuffers {
    WorkerArray<std::uint32_t> states;
    WorkerArray<std::uint32_t> sorted;
    WorkerArray<std::uint32_t> bucketStart;
    WorkerArray<double> values;
    WorkerArray<double> lcv, t3, t4;

    explicit WorkerBuffers(const SimulationPlan& plan)
        : states(plan.maxLength), sorted(PaddedLength(plan.maxLength), kPaddingState),
          bucketStart(kBucketsPerValue * plan.maxLength),
          values(PaddedLength(plan.maxLength)), lcv(plan.lengths.size()), t3(plan.lengths.size()),
          t4(plan.lengths.size())
    {
    }
};

void BuildWeights(SimulationPlan& plan)
{
    plan.weightOffset.clear();
    plan.weights.clear();
    for (int n : plan.lengths) {
        plan.weightOffset.push_back(plan.weights.size());
        const double dn = n;
        for (int j = 0; j < n; ++j) {
            const double dj = j;
            const double w1 = dj / (dn - 1.0);
            const double w2 = w1 * (dj - 1.0) / (dn - 2.0);
            const double w3 = w2 * (dj - 2.0) / (dn - 3.0);
            plan.weights.push_back(w1 / dn);
            plan.weights.push_back(w2 / dn);
            plan.weights.push_back(w3 / dn);
        }
    }
}

// Sorts generator states (uniform over 1 .. 2^31 - 2) by distributing them
// into kBucketsPerValue * n equal buckets and finishing with an insertion
// pass: linear in n on average for uniform draws, and with few buckets
// holding two states the insertion pass seldom moves anything.
void SortStates(const std::uint32_t* in, std::size_t n, std::uint32_t* out,
                std::uint32_t* bucketStart)
{
    const std::size_t buckets = kBucketsPerValue * n;
    std::fill(bucketStart, bucketStart + buckets, 0u);
    auto bucket = [buckets](std::uint32_t s) {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(s) * buckets) >> 31);
    };
    for (std::size_t j = 0; j < n; ++j)
        ++bucketStart[bucket(in[j])];
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < buckets; ++i) {
        const std::uint32_t count = bucketStart[i];
        bucketStart[i] = start;
        start += count;
    }
    for (std::size_t j = 0; j < n; ++j)
        out[bucketStart[bucket(in[j])]++] = in[j];
    InsertionSort(out, n);
}

// Sample l1, l2, t3, t4 of sorted values. False when they cannot be taken.
bool SimulatedLMoments(const SimulationPlan& plan, std::size_t site, const double* x, int n,
                       double& lcv, double& t3, double& t4)
{
    double l1, l2, l3, l4;
    if (plan.unbiased) {
        const double* w = plan.weights.data() + plan.weightOffset[site];
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
        for (int j = 0; j < n; ++j) {
            b0 += x[j];
            b1 += w[3 * j] * x[j];
            b2 += w[3 * j + 1] * x[j];
            b3 += w[3 * j + 2] * x[j];
        }
        b0 /= n;
        // Hosking & Wallis (1997), eq. 2.50-2.52.
        l1 = b0;
        l2 = 2.0 * b1 - b0;
        l3 = 6.0 * b2 - 6.0 * b1 + b0;
        l4 = 20.0 * b3 - 30.0 * b2 + 12.0 * b1 - b0;
        if (!(l2 > 0.0))
            return false;
        t3 = l3 / l2;
        t4 = l4 / l2;
    } else {
        double xmom[kSimulatedMoments];
        if (SampleLMoments(x, n, xmom, kSimulatedMoments, plan.a, plan.b) != Status::Ok)
            return false;
        l1 = xmom[0];
        l2 = xmom[1];
        t3 = xmom[2];
        t4 = xmom[3];
    }
    lcv = l2 / l1;
    return std::isfinite(lcv) && std::isfinite(t3) && std::isfinite(t4);
}

// The V statistics of a region about its weighted averages (t, t3, t4).
std::array<double, kHeterogeneityMeasureCount> VStatistics(std::span<const int> lengths,
                                                           double totalLength,
                                                           const double* lcv, const double* t3,
                                                           const double* t4, double tBar,
                                                           double t3Bar, double t4Bar)
{
    double s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const double n = lengths[i];
        const double dt = lcv[i] - tBar;
        const double dt3 = t3[i] - t3Bar;
        const double dt4 = t4[i] - t4Bar;
        s1 += n * dt * dt;
        s2 += n * std::sqrt(dt * dt + dt3 * dt3);
        s3 += n * std::sqrt(dt3 * dt3 + dt4 * dt4);
    }
    return {std::sqrt(s1 / totalLength), s2 / totalLength, s3 / totalLength};
}

// Simulates `out.size()` consecutive regions, the generator standing at the
// first draw of the first of them.
void SimulateRegions(const SimulationPlan& plan, LgmRandom gen, WorkerBuffers& buf,
                     std::span<SimulatedRegion> out)
{
    const std::size_t sites = plan.lengths.size();
    for (SimulatedRegion& region : out) {
        region.valid = true;
        double tBar = 0.0, t3Bar = 0.0, t4Bar = 0.0;
        for (std::size_t i = 0; i < sites; ++i) {
            const int n = plan.lengths[i];
            std::uint32_t* states = buf.states.data();
            gen.Fill(states, static_cast<std::size_t>(n));
            SortStates(states, n, buf.sorted.data(), buf.bucketStart.data());
            std::fill(buf.sorted.data() + n, buf.sorted.data() + PaddedLength(n), kPaddingState);
            double* x = buf.values.data();
            ApplyKappa(plan.transform, buf.sorted.data(), static_cast<std::size_t>(n), x);
            // The quantile function is increasing; this only guards against
            // a rounding step backwards between neighbours.
            if (!std::is_sorted(x, x + n))
                InsertionSort(x, n);
            if (!SimulatedLMoments(plan, i, x, n, buf.lcv[i], buf.t3[i], buf.t4[i]))
                region.valid = false;
            tBar += n * buf.lcv[i];
            t3Bar += n * buf.t3[i];
            t4Bar += n * buf.t4[i];
        }
        tBar /= plan.totalLength;
        t3Bar /= plan.totalLength;
        t4Bar /= plan.totalLength;
        region.v = VStatistics(plan.lengths, plan.totalLength, buf.lcv.data(), buf.t3.data(),
                               buf.t4.data(), tBar, t3Bar, t4Bar);
        region.t4 = t4Bar;
    }
}

// Worker threads kept from one call to the next: starting fresh threads for
// every call (new stacks, their page faults and unmapping) costs more than a
// tenth of the work of a 500-region test on eight cores. One call uses the
// pool at a time; a call that finds it busy starts threads of its own.
class WorkerPool {
public:
    static WorkerPool& Instance()
    {
        static WorkerPool pool;
        return pool;
    }

    // Runs job(w) for w = 1 .. helpers on pool threads (fewer when no more
    // threads can be had) and job(0) on the calling thread; returns when all
    // have finished. False, with nothing run, when another call holds the pool.
    template <class Job>
    bool Run(unsigned helpers, Job& job)
    {
        std::unique_lock<std::mutex> use(m_use, std::try_to_lock);
        if (!use.owns_lock())
            return false;
        helpers = Grow(helpers);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = [&job](unsigned w) { job(w); };
            m_active = helpers;
            m_running = helpers;
            ++m_generation;
        }
        m_start.notify_all();
        job(0);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0; });
        m_job = nullptr;
        return true;
    }

    ~WorkerPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_start.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    WorkerPool() = default;

    // Starts threads until there are `wanted`; returns how many there are.
    unsigned Grow(unsigned wanted)
    {
        while (m_threads.size() < wanted) {
            const unsigned index = static_cast<unsigned>(m_threads.size());
            std::uint64_t generation = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                generation = m_generation;
            }
            try {
                m_threads.emplace_back([this, index, generation] { Serve(index, generation); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return std::min<unsigned>(wanted, static_cast<unsigned>(m_threads.size()));
    }

    // `seen` is the last generation of work before the thread was started.
    void Serve(unsigned index, std::uint64_t seen)
    {
        for (;;) {
            std::function<void(unsigned)> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                if (index >= m_active)
                    continue;
                job = m_job;
            }
            job(index + 1);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_running == 0)
                m_done.notify_one();
        }
    }

    std::mutex m_use;  // held by the call using the pool
    std::mutex m_mutex;
    std::condition_variable m_start;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    std::function<void(unsigned)> m_job;
    std::uint64_t m_generation = 0;
    unsigned m_active = 0;
    unsigned m_running = 0;
    bool m_stop = false;
};

// Runs all regions, divided among up to `threads` workers. The regions are
// handed out in blocks of kRegionsPerBlock from a shared counter, so that a
// worker that starts late or is held up by other programs on the machine
// leaves its share to the others; each block starts its generator by
// skip-ahead from the seed, so which worker runs it does not matter.
void SimulateAll(const SimulationPlan& plan, double seed, unsigned threads,
                 std::vector<SimulatedRegion>& regions)
{
    const std::size_t total = regions.size();
    const std::size_t blocks = (total + kRegionsPerBlock - 1) / kRegionsPerBlock;
    threads = static_cast<unsigned>(std::clamp<std::size_t>(threads, 1, blocks));
    // Everything is allocated before the first worker starts, so that
    // nothing below can throw while a worker runs.
    std::vector<WorkerBuffers> buffers;
    buffers.reserve(threads);
    for (unsigned w = 0; w < threads; ++w)
        buffers.emplace_back(plan);
    alignas(kCacheLine) std::atomic<std::size_t> nextBlock{0};
    auto work = [&](WorkerBuffers& buf) {
        for (;;) {
            const std::size_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks)
                return;
            const std::size_t first = block * kRegionsPerBlock;
            const std::size_t last = std::min(total, first + kRegionsPerBlock);
            LgmRandom gen(seed);
            gen.Skip(plan.drawsPerRegion * first);
            SimulateRegions(plan, gen, buf,
                            std::span<SimulatedRegion>(regions.data() + first, last - first));
        }
    };
    auto job = [&](unsigned w) { work(buffers[w]); };
    if (threads == 1 || WorkerPool::Instance().Run(threads - 1, job))
        return threads == 1 ? job(0) : void();
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (unsigned w = 1; w < threads; ++w) {
        try {
            workers.emplace_back(job, w);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the others share the work
        }
    }
    job(0);
    for (std::thread& t : workers)
        t.join();
}

unsigned ThreadCount(int requested, int simulations)
{
    unsigned threads = requested > 0 ? static_cast<unsigned>(requested)
                                     : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min({threads, kMaxThreads,
                        static_cast<unsigned>(std::max(1, simulations / kMinSimulationsPerThread))});
    return std::max(1u, threads);
}

// Mean and standard deviation (divisor n - 1) of n values picked by `get`.
template <typename Get>
std::pair<double, double> MeanAndSd(std::size_t n, Get get)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += get(i);
    const double mean = sum / static_cast<double>(n);
    double ss = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        ss += (get(i) - mean) * (get(i) - mean);
    return {mean, std::sqrt(ss / static_cast<double>(n - 1))};
}

bool ValidInput(const RegionalTestInput& in)
{
    const std::size_t sites = in.recordLengths.size();
    if (sites == 0 || in.siteRows.size() != sites * kSiteRowSize
        || in.simulations < kMinSimulations)
        return false;
    // Plotting positions (j + a)/(n + b) must lie inside (0, 1) for every j.
    const bool unbiased = in.a == 0.0 && in.b == 0.0;
    if (!unbiased && !(in.a > -1.0 && in.a < in.b && std::isfinite(in.b)))
        return false;
    for (int n : in.recordLengths) {
        if (n < kMinRecordLength)
            return false;
    }
    for (std::size_t i = 0; i < sites; ++i) {
        for (int j = kRowLcv; j <= kRowT5; ++j) {
            if (!std::isfinite(in.siteRows[i * kSiteRowSize + j]))
                return false;
        }
    }
    return true;
}

// Fits the candidates to the regional ratios; returns false when one fails.
bool FitCandidates(const LMoments& regional, std::span<const double> probabilities,
                   RegionalTestResult& r)
{
    bool allFitted = true;
    const std::size_t np = probabilities.size();
    r.candidateQuantiles.assign(kCandidateCount * np, kNaN);
    for (int c = 0; c < kCandidateCount; ++c) {
        Parameters p;
        LMoments theory;
        Status s = FitFromLMoments(kCandidates[c], regional, p);
        if (s == Status::Ok)
            s = LMomentsFromParameters(kCandidates[c], p, theory);
        r.candidateStatus[c] = s;
        double* places = r.candidateParameters.data() + c * kCandidateParameterPlaces;
        if (s != Status::Ok) {
            std::fill(places, places + kCandidateParameterPlaces, kNaN);
            r.candidateTau4[c] = kNaN;
            allFitted = false;
            continue;
        }
        places[0] = p.location;
        places[1] = p.scale;
        places[2] = p.shape;
        places[3] = p.h;
        places[4] = 0.0;
        r.candidateTau4[c] = theory.t4;
        for (std::size_t q = 0; q < np; ++q)
            r.candidateQuantiles[c * np + q] = Quantile(kCandidates[c], p, probabilities[q]);
    }
    return allFitted;
}

}  // namespace

RegionalTestResult RegionalTest(const RegionalTestInput& in)
{
    RegionalTestResult r;
    r.h.fill(kNaN);
    r.vObserved.fill(kNaN);
    r.vMean.fill(kNaN);
    r.vSd.fill(kNaN);
    r.z.fill(kNaN);
    r.candidateTau4.fill(kNaN);
    r.candidateParameters.fill(kNaN);
    r.candidateStatus.fill(Status::NotSupported);
    r.tau4Bias = kNaN;
    r.tau4Sd = kNaN;
    r.nextSeed = in.seed;
    r.status = RegionalTestStatus::InvalidInput;
    if (!ValidInput(in))
        return r;
    if (!LgmRandom::IsValidSeed(in.seed)) {
        r.status = RegionalTestStatus::InvalidSeed;
        return r;
    }
    const std::size_t sites = in.recordLengths.size();
    auto row = [&](std::size_t i, int j) { return in.siteRows[i * kSiteRowSize + j]; };

    // 1. Regional averages and discordancy.
    SimulationPlan plan;
    plan.lengths.assign(in.recordLengths.begin(), in.recordLengths.end());
    plan.maxLength = *std::max_element(plan.lengths.begin(), plan.lengths.end());
    for (int n : plan.lengths) {
        plan.totalLength += n;
        plan.drawsPerRegion += static_cast<std::uint64_t>(n);
    }
    r.regional[kRowL1] = 1.0;
    for (int j = kRowLcv; j <= kRowT5; ++j) {
        double sum = 0.0;
        for (std::size_t i = 0; i < sites; ++i)
            sum += plan.lengths[i] * row(i, j);
        r.regional[j] = sum / plan.totalLength;
    }
    r.discordancy.assign(sites, 0.0);
    r.discordancyStatus = Discordancy(in.siteRows, r.discordancy);

    // 2. The distribution to simulate from.
    const LMoments regional{1.0, r.regional[kRowLcv], r.regional[kRowT3], r.regional[kRowT4],
                            r.regional[kRowT5]};
    r.kappaStatus = FitKappa4(regional, r.kappa);
    if (r.kappaStatus != Kappa4FitStatus::Ok) {
        if (FitGlo(regional, r.kappa) != Status::Ok)
            return r;  // no distribution has these regional ratios
        r.kappa.h = -1.0;
        r.simulatedFromGlo = true;
    }

    // 5 (first half). Candidate fits, which need no simulation.
    const bool allFitted = FitCandidates(regional, in.probabilities, r);

    // 3. Simulation.
    plan.transform = KappaTransform{r.kappa};
    plan.a = in.a;
    plan.b = in.b;
    plan.unbiased = in.a == 0.0 && in.b == 0.0;
    if (plan.unbiased)
        BuildWeights(plan);
    std::vector<SimulatedRegion> regions(static_cast<std::size_t>(in.simulations));
    SimulateAll(plan, in.seed, ThreadCount(in.maxThreads, in.simulations), regions);
    LgmRandom end(in.seed);
    end.Skip(plan.drawsPerRegion * regions.size());
    r.nextSeed = end.State();
    if (!std::all_of(regions.begin(), regions.end(),
                     [](const SimulatedRegion& s) { return s.valid; })) {
        r.status = RegionalTestStatus::SimulationFailed;
        return r;
    }

    // 4. Heterogeneity.
    bool finite = true;
    const bool oneSite = sites == 1;
    if (!oneSite) {
        std::vector<double> lcv(sites), t3(sites), t4(sites);
        for (std::size_t i = 0; i < sites; ++i) {
            lcv[i] = row(i, kRowLcv);
            t3[i] = row(i, kRowT3);
            t4[i] = row(i, kRowT4);
        }
        r.vObserved = VStatistics(plan.lengths, plan.totalLength, lcv.data(), t3.data(),
                                  t4.data(), r.regional[kRowLcv], r.regional[kRowT3],
                                  r.regional[kRowT4]);
        for (int m = 0; m < kHeterogeneityMeasureCount; ++m) {
            auto [mean, sd] =
                MeanAndSd(regions.size(), [&](std::size_t s) { return regions[s].v[m]; });
            r.vMean[m] = mean;
            r.vSd[m] = sd;
            r.h[m] = (r.vObserved[m] - mean) / sd;
            finite = finite && sd > 0.0 && std::isfinite(r.h[m]);
        }
    }

    // 5. Goodness of fit.
    const double t4R = r.regional[kRowT4];
    auto [meanT4, sdT4] = MeanAndSd(regions.size(), [&](std::size_t s) { return regions[s].t4; });
    r.tau4Bias = meanT4 - t4R;
    r.tau4Sd = sdT4;
    finite = finite && sdT4 > 0.0 && std::isfinite(r.tau4Bias);
    for (int c = 0; c < kCandidateCount; ++c)
        r.z[c] = (r.candidateTau4[c] - t4R + r.tau4Bias) / r.tau4Sd;

    if (!finite)
        r.status = RegionalTestStatus::SimulationFailed;
    else if (oneSite)
        r.status = RegionalTestStatus::SingleSite;
    else if (!allFitted)
        r.status = RegionalTestStatus::CandidateFitFailed;
    else
        r.status = RegionalTestStatus::Ok;
    return r;
}

}  // namespace lmom
