/*
 * Forwards calls to the inner stream while counting down two independent byte budgets, which are
 * not refilled.
 */
#include "Common/LimitOverlayStream.hpp"

#include <algorithm>

#include "Common/Error.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Stream";

} // namespace

LimitOverlayStream::LimitOverlayStream(Stream* inner, std::uint32_t writeBudget, std::uint32_t readBudget)
    : OverlayStream(inner), m_WriteBudget(writeBudget), m_ReadBudget(readBudget)
{
}

void LimitOverlayStream::Write(const void* data, std::uint32_t bytes)
{
    // With a budget of 10, a write of 4 leaves 6; a write of 8 then passes on 6 bytes, empties the
    // budget and throws. At budget 0 even an empty write throws.
    if (m_WriteBudget > 0 && bytes <= m_WriteBudget) {
        GetInner()->Write(data, bytes);
        m_WriteBudget -= bytes;
        return;
    }
    if (m_WriteBudget > 0) {
        GetInner()->Write(data, m_WriteBudget);
        m_WriteBudget = 0;
    }
    throw Error(L"LimitOverlayStream: Write limit exceeded.", SOURCE, __LINE__);
}

void LimitOverlayStream::Flush()
{
    GetInner()->Flush();
}

std::uint32_t LimitOverlayStream::Read(void* data, std::uint32_t bytes)
{
    if (m_ReadBudget == 0)
        return 0;
    const std::uint32_t got = GetInner()->Read(data, std::min(bytes, m_ReadBudget));
    // Charges what arrived, not what was asked; the minimum keeps the unsigned budget from
    // wrapping.
    m_ReadBudget -= std::min(got, m_ReadBudget);
    return got;
}

bool LimitOverlayStream::End()
{
    return GetInner()->End();
}

} // namespace common
