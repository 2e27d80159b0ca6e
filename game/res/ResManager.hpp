// The one owner of every resource: finds them by name, makes them from the
// registered types, unloads the idle ones in its per-frame housekeeping and
// passes the device events on to all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/res/IResource.hpp"
#include "game/res/TypeName.hpp"

namespace common {
class Tokenizer;
} // namespace common

namespace res {

// Makes one resource from the rest of its definition, which it reads from the
// tokenizer; the manager owns the result from its construction on.
using ResourceFactory = IResource* (*)(const std::wstring& name, const std::wstring& context,
                                       common::Tokenizer& tokenizer);

// What the housekeeping reads before deciding how hard to clean up.
struct MEMORY_STATS {
    // Physical memory in use, percent.
    std::uint32_t MemoryLoad;
    // Free texture memory in MB; all bits set when there is no device.
    std::uint32_t FreeTextureMemory;
};
using MemoryStatsReader = MEMORY_STATS (*)();

class ResManager_pimpl;

class ResManager {
public:
    ResManager();
    // Deletes every resource still registered.
    ~ResManager();
    ResManager(const ResManager&) = delete;
    ResManager& operator=(const ResManager&) = delete;

    void RegisterResourceType(const std::wstring& typeName, ResourceFactory factory);
    // Makes every resource of a definition text; the context is kept with each.
    // Those made before a failure stay registered.
    void ReadResources(const std::wstring& text, const std::wstring& context);

    // Null when there is none.
    IResource* FindResource(const std::wstring& name) const;
    // FindResource, logging a missing name as an error.
    IResource* GetResource(const std::wstring& name) const;
    IResource* MustGetResource(const std::wstring& name) const;
    // The resource of that name, whose class must be exactly T: a class derived
    // from T does not pass.
    template <class T> T* MustGetResourceEx(const std::wstring& name) const;

    // Once per frame, after the screens: every 3 s a look at the memory, and
    // the clean-up of idle resources.
    void OnFrame();
    // OnEvent (type, null) on every resource.
    void Event(int type);
    // Every registered resource, named or not, in no set order.
    void GetResources(std::vector<IResource*>& resources) const;

    // The memory figures the housekeeping reads; null restores the system's
    // own (the memory load and the device's free texture memory).
    void SetMemoryStatsReader(MemoryStatsReader reader);

private:
    friend class IResource;
    std::unique_ptr<ResManager_pimpl> m_Pimpl;
};

// From the application's OnCreate to its OnDestroy.
extern ResManager* g_ResManager;

template <class T> T* ResManager::MustGetResourceEx(const std::wstring& name) const
{
    IResource* resource = MustGetResource(name);
    if (typeid(*resource) != typeid(T))
        throw common::Error(
            (common::Formatter(L"res::ResManager::MustGetResourceEx: Invalid resource type. Name=#, Expected=#, Current=#") %
             name % TypeName(typeid(T)) % TypeName(typeid(*resource)))
                .str(),
            L"ResManager", __LINE__);
    return static_cast<T*>(resource);
}

} // namespace res
