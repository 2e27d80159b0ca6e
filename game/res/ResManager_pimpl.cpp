/*
 * Keeps the manager's sets in step with the state of each resource and unloads those left unused.
 * Resources report their construction, destruction and state changes here, so the Loaded set is
 * current when Cleanup walks it. Locked resources are in a set of their own, which Cleanup does
 * not visit, so they stay in memory.
 */
#include "game/res/ResManager_pimpl.hpp"

#include <algorithm>
#include <vector>

#include <windows.h>

#include "Common/Error.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/IResource.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"ResManager";

constexpr float IDLE_SECONDS = 120.0f;
constexpr float SHORT_IDLE_SECONDS = 3.0f;
// Under memory pressure the briefly idle are unloaded a few per pass, so that
// a shortage empties the cache gradually.
constexpr std::size_t MAX_SHORT_IDLE_UNLOADS = 10;

MEMORY_STATS ReadSystemMemoryStats()
{
    // These defaults mean no pressure: if the query fails or there is no device, the figure
    // concerned cannot trigger an aggressive clean-up.
    MEMORY_STATS stats{0, 0xFFFFFFFFu};
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
        stats.MemoryLoad = status.dwMemoryLoad;
    // The shift turns bytes into whole megabytes: 268435456 >> 20 is 256.
    if (frame::Dev != nullptr)
        stats.FreeTextureMemory = frame::Dev->GetAvailableTextureMem() >> 20;
    return stats;
}

} // namespace

// m_LastCleanup copies m_LastCheck, which works because m_LastCheck is declared first and so
// initialized first. Starting from the current time puts the first check 3 s after construction.
ResManager_pimpl::ResManager_pimpl() : m_LastCheck(g_GlobalTimer.GetTotal()), m_LastCleanup(m_LastCheck) {}

void ResManager_pimpl::AddResource(IResource* resource)
{
    const std::wstring& name = resource->GetName();
    // Unnamed resources skip the name map, so there can be many of them. A taken name throws
    // before the insertion below, leaving the first holder in place.
    if (!name.empty() && !m_Names.emplace(name, resource).second)
        throw common::Error(L"Cannot add resource \"" + name + L"\" - probably resource with that name already exists.",
                            SOURCE, __LINE__);
    if (!m_AllResources.insert(resource).second)
        throw common::Error(L"Cannot add resource \"" + name + L"\".", SOURCE, __LINE__);
}

void ResManager_pimpl::RemoveResource(IResource* resource)
{
    if (resource == nullptr)
        return;
    if (resource->GetState() == Locked)
        m_Locked.erase(resource);
    else if (resource->GetState() == Loaded)
        m_Loaded.erase(resource);
    if (!resource->GetName().empty())
        m_Names.erase(resource->GetName());
    if (!m_Destroying)
        m_AllResources.erase(resource);
}

void ResManager_pimpl::UpdateState(IResource* resource)
{
    // Both sets are adjusted on each call, so the previous state need not be known and repeating a
    // call is harmless.
    if (resource->GetState() == Loaded)
        m_Loaded.insert(resource);
    else
        m_Loaded.erase(resource);
    if (resource->GetState() == Locked)
        m_Locked.insert(resource);
    else
        m_Locked.erase(resource);
}

void ResManager_pimpl::Cleanup(bool aggressive)
{
    const float now = g_GlobalTimer.GetTotal();
    const float idleLimit = now - IDLE_SECONDS;
    const float shortLimit = now - SHORT_IDLE_SECONDS;
    // Candidates are gathered first and unloaded afterwards, since UpdateState erases from
    // m_Loaded and would invalidate the iterator of the loop over it.
    std::vector<IResource*> idle;
    std::vector<IResource*> briefly;
    for (IResource* resource : m_Loaded) {
        // At 200 s the limits are 80 and 197: a last use at 79 is idle, one at 150 is briefly idle
        // and counts only in an aggressive pass, and one at 198 is kept.
        if (resource->GetLastUse() < idleLimit)
            idle.push_back(resource);
        else if (aggressive && resource->GetLastUse() < shortLimit)
            briefly.push_back(resource);
    }
    for (IResource* resource : idle)
        IResource::Unload(resource);
    if (!aggressive)
        return;
    // Of 25 candidates the 10 least recently used go; with only 4, all 4 go, and the minimum keeps
    // the sort range inside the vector.
    const std::size_t count = std::min(MAX_SHORT_IDLE_UNLOADS, briefly.size());
    std::partial_sort(briefly.begin(), briefly.begin() + static_cast<std::ptrdiff_t>(count), briefly.end(),
                      [](const IResource* a, const IResource* b) { return a->GetLastUse() < b->GetLastUse(); });
    for (std::size_t i = 0; i < count; ++i)
        IResource::Unload(briefly[i]);
}

MEMORY_STATS ResManager_pimpl::GetMemoryStats() const
{
    return m_MemoryStatsReader != nullptr ? m_MemoryStatsReader() : ReadSystemMemoryStats();
}

} // namespace res
