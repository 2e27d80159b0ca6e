// Lets at most a budget of bytes through to the inner stream, one budget for
// writing and one for reading; reading ends quietly at the budget, writing throws.
#pragma once

#include <cstdint>

#include "Common/OverlayStream.hpp"

namespace common {

class LimitOverlayStream : public OverlayStream {
public:
    LimitOverlayStream(Stream* inner, std::uint32_t writeBudget, std::uint32_t readBudget);

    // Beyond the budget writes the part that fits, then throws.
    void Write(const void* data, std::uint32_t bytes) override;
    void Flush() override;
    std::uint32_t Read(void* data, std::uint32_t bytes) override;
    bool End() override;

private:
    std::uint32_t m_WriteBudget;
    std::uint32_t m_ReadBudget;
};

} // namespace common
