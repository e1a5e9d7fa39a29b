#pragma once

#include <array>
#include <cstdint>

namespace sv2::framework {

// Interface of the random service ("RND"): draws from a table of 4096 values in [0, 1).
class rndIRandomClass {
public:
    virtual ~rndIRandomClass() = default;
    virtual void Seed(std::int32_t seed) = 0;
    virtual std::int32_t GetSeed() = 0;
    virtual float RandomScaled(float scale) = 0;
    virtual std::int32_t RandomBelow(std::int32_t n) = 0;
    virtual std::int32_t Random15() = 0;
};

// The table is filled from the classic C-runtime linear congruential generator (not the host's
// rand), so a seed gives the same sequence on every platform; draws repeat after 4096.
class rndRandomClass final : public rndIRandomClass {
public:
    static constexpr std::size_t kTableSize = 4096;

    void Seed(std::int32_t seed) override;
    std::int32_t GetSeed() override { return m_seed; }
    float RandomScaled(float scale) override { return Next() * scale; }
    std::int32_t RandomBelow(std::int32_t n) override;
    std::int32_t Random15() override;

    void Start() { Seed(1); }
    void Stop() {}

private:
    float Next();

    std::array<float, kTableSize> m_table{};
    std::uint32_t m_counter = 0;
    std::int32_t m_seed = 0;
};

} // namespace sv2::framework
