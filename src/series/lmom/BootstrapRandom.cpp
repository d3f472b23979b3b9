/*
 * Maps BootstrapRandom draws to pool indices, then shuffles a pool by swapping each position with
 * a drawn one.
 */
#include "series/lmom/BootstrapRandom.h"

#include <utility>

namespace lmom {

std::size_t BootstrapShuffleIndex(int draw, std::size_t poolSize)
{
    if (poolSize == 0)
        return 0;
    const float scaled = static_cast<float>(draw) / static_cast<float>(kBootstrapMaxDraw)
                         * static_cast<float>(poolSize - 1);
    // Negative draws and NaN give 0; draw 32767 in a pool of 10 gives 9.0, so index 9.
    if (!(scaled > 0.0f))
        return 0;
    const auto index = static_cast<std::size_t>(scaled);
    return index < poolSize ? index : poolSize - 1;
}

void ShuffleBootstrapPool(std::span<float> pool, BootstrapRandom& rng)
{
    const std::size_t n = pool.size();
    for (std::size_t j = 0; j < n; ++j)
        std::swap(pool[j], pool[BootstrapShuffleIndex(rng.Next(), n)]);
}

} // namespace lmom
