/*
 * Serves the manager's callers from containers kept in the pimpl object, which resources enter on
 * construction and leave on destruction. Lookups go through the name map, while events and the
 * final deletion walk the set of all resources. The per-frame call reads the memory figures and
 * picks a normal or an aggressive clean-up.
 */
#include "game/res/ResManager.hpp"

#include "Common/Log.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/ResManager_pimpl.hpp"

namespace res {

ResManager* g_ResManager = nullptr;

namespace {

const wchar_t* const SOURCE = L"ResManager";

constexpr float CHECK_SECONDS = 3.0f;
constexpr float CLEANUP_SECONDS = 60.0f;
constexpr std::uint32_t HIGH_MEMORY_LOAD = 90;
constexpr std::uint32_t LOW_TEXTURE_MEMORY_MB = 2;

} // namespace

ResManager::ResManager() : m_Pimpl(std::make_unique<ResManager_pimpl>()) {}

ResManager::~ResManager()
{
    // With the flag set, RemoveResource does not erase from m_AllResources, which would invalidate
    // the iterator of the loop below.
    m_Pimpl->m_Destroying = true;
    for (IResource* resource : m_Pimpl->m_AllResources)
        delete resource;
    m_Pimpl->m_Destroying = false;
}

void ResManager::RegisterResourceType(const std::wstring& typeName, ResourceFactory factory)
{
    // emplace keeps the factory already registered under a name, so a second registration throws
    // and changes nothing.
    if (!m_Pimpl->m_Types.emplace(typeName, factory).second)
        throw common::Error(L"Cannot register resource type: " + typeName, SOURCE, __LINE__);
}

IResource* ResManager::FindResource(const std::wstring& name) const
{
    const auto found = m_Pimpl->m_Names.find(name);
    return found != m_Pimpl->m_Names.end() ? found->second : nullptr;
}

IResource* ResManager::GetResource(const std::wstring& name) const
{
    IResource* resource = FindResource(name);
    if (resource == nullptr && g_Log != nullptr)
        g_Log->Write(common::LOG_ERROR, L"Resource not found: \"" + name + L"\".");
    return resource;
}

IResource* ResManager::MustGetResource(const std::wstring& name) const
{
    IResource* resource = FindResource(name);
    if (resource == nullptr)
        throw common::Error(L"res::ResManager::MustGetResource: Resource with name \"" + name + L"\" doesn't exist.",
                            SOURCE, __LINE__);
    return resource;
}

void ResManager::OnFrame()
{
    try {
        const float now = g_GlobalTimer.GetTotal();
        // With the last check at 10.0 s, frames up to and including 13.0 s return here and a frame
        // at 13.1 s goes on.
        if (!(now > m_Pimpl->m_LastCheck + CHECK_SECONDS))
            return;
        const MEMORY_STATS stats = m_Pimpl->GetMemoryStats();
        // A load of 91 percent or 1 MB of free texture memory counts as pressure; exactly 90
        // percent with 2 MB does not. While pressure lasts, the aggressive pass repeats at every
        // check, and each one restarts the 60 s wait for a normal pass.
        if (stats.MemoryLoad > HIGH_MEMORY_LOAD || stats.FreeTextureMemory < LOW_TEXTURE_MEMORY_MB) {
            m_Pimpl->Cleanup(true);
            m_Pimpl->m_LastCleanup = now;
        } else if (now > m_Pimpl->m_LastCleanup + CLEANUP_SECONDS) {
            m_Pimpl->Cleanup(false);
            m_Pimpl->m_LastCleanup = now;
        }
        m_Pimpl->m_LastCheck = now;
    } catch (common::Error& e) {
        e.AddLine(L"res::ResManager::OnFrame", SOURCE, __LINE__);
        throw;
    }
}

void ResManager::Event(int type)
{
    try {
        // A handler that throws ends the walk, so the resources after it in the set do not get the
        // event.
        for (IResource* resource : m_Pimpl->m_AllResources)
            resource->OnEvent(type, nullptr);
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"res::ResManager::Event: Type=#") % static_cast<std::int32_t>(type)).str(),
                  SOURCE, __LINE__);
        throw;
    }
}

void ResManager::GetResources(std::vector<IResource*>& resources) const
{
    resources.assign(m_Pimpl->m_AllResources.begin(), m_Pimpl->m_AllResources.end());
}

void ResManager::SetMemoryStatsReader(MemoryStatsReader reader)
{
    m_Pimpl->m_MemoryStatsReader = reader;
}

} // namespace res
