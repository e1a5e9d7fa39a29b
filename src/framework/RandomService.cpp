/*
 * Fills a table from a seed and serves draws by walking it with a wrapping counter.
 */
#include "framework/RandomService.h"

#include <algorithm>

namespace sv2::framework {

void rndRandomClass::Seed(std::int32_t seed) {
    m_counter = 0;
    m_seed = seed;
    std::uint32_t state = static_cast<std::uint32_t>(seed);
    for (float& value : m_table) {
        // Seed 1 gives state 2745024, whose upper bits yield 41, so the first value is 41 / 32768,
        // about 0.00125.
        state = state * 214013u + 2531011u;
        const std::uint32_t drawn = (state >> 16) & 0x7FFFu;
        value = std::clamp(static_cast<float>(drawn) * (1.0f / 32768.0f), 0.0f, 1.0f);
    }
}

float rndRandomClass::Next() {
    const float value = m_table[m_counter % kTableSize];
    ++m_counter;
    return value;
}

std::int32_t rndRandomClass::RandomBelow(std::int32_t n) {
    return static_cast<std::int32_t>(Next() * static_cast<float>(n));
}

std::int32_t rndRandomClass::Random15() {
    return static_cast<std::int32_t>(Next() * 32767.0f);
}

} // namespace sv2::framework
