// The manager's state: the resource types, every resource, the names, and the
// Loaded and Locked sets that the clean-up walks.
#pragma once

#include <map>
#include <set>
#include <string>

#include "game/res/ResManager.hpp"

namespace res {

class IResource;

// What a definition does with its resource right after making it.
enum class ResourcePolicy {
    // Unloaded until its first use.
    None,
    Load,
    // Kept in memory for the whole run.
    Lock,
};

class ResManager_pimpl {
public:
    ResManager_pimpl();

    // From the resource constructor; a non-empty name already in use throws.
    void AddResource(IResource* resource);
    // From the resource destructor; null is ignored.
    void RemoveResource(IResource* resource);
    // After every state change: the Loaded and Locked sets follow the state.
    void UpdateState(IResource* resource);
    // Unloads what has been idle for over 120 s; under memory pressure also up
    // to 10 of those idle for over 3 s, least recently used first.
    void Cleanup(bool aggressive);
    MEMORY_STATS GetMemoryStats() const;

    // One definition: TYPE NAME [LOAD | LOCK], then the type's parameters.
    void ReadResource(common::Tokenizer& tokenizer, const std::wstring& context);
    // Through the type's factory, which reads the parameters and the ";".
    IResource* CreateResource(const std::wstring& type, const std::wstring& name, ResourcePolicy policy,
                              common::Tokenizer& tokenizer, const std::wstring& context);

    std::map<std::wstring, ResourceFactory> m_Types;
    std::set<IResource*> m_AllResources;
    std::map<std::wstring, IResource*> m_Names;
    std::set<IResource*> m_Loaded;
    std::set<IResource*> m_Locked;
    // Set while the manager deletes its resources: the sweep walks the set of
    // all resources, so their destructors leave it alone.
    bool m_Destroying = false;
    float m_LastCheck;
    float m_LastCleanup;
    MemoryStatsReader m_MemoryStatsReader = nullptr;
};

} // namespace res
