// A named piece of the game's data owned by the resource manager. Its contents
// are made on first use, kept while a holder has it locked, and released by the
// manager when nobody has used it for a while.
#pragma once

#include <cstdint>
#include <string>

namespace res {

enum ResourceState : std::int32_t {
    // The contents do not exist.
    Unloaded = 0,
    // The contents exist; the manager may unload them when idle.
    Loaded = 1,
    // At least one holder has locked the contents; never unloaded by the manager.
    Locked = 2,
};

// The events of ResManager::Event.
enum ResourceEvent : int {
    EVENT_DEVICE_LOST = 1001,
    EVENT_DEVICE_RESET = 1002,
};

class IResource {
public:
    // Registers the resource with g_ResManager, which owns it from then on; a
    // non-empty name already in use throws. An empty name makes a resource
    // nobody can look up.
    IResource(const std::wstring& name, const std::wstring& context);
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    // Before each use of a resource that is not locked.
    void Load();
    // For holders that keep the resource longer than one use; every lock is
    // matched by one Unlock.
    void Lock();
    void Unlock();
    // Releases the contents of a Loaded resource, swallowing every error; a
    // Locked or Unloaded one is left alone.
    static void Unload(IResource* resource);

    ResourceState GetState() const { return m_State; }
    const std::wstring& GetName() const { return m_Name; }
    const std::wstring& GetContext() const { return m_Context; }
    std::int32_t GetLockCount() const { return m_LockCount; }
    // Seconds of the global clock at the last load, lock or unlock.
    float GetLastUse() const { return m_LastUse; }

protected:
    virtual void OnLoad() = 0;
    virtual void OnUnload() = 0;

public:
    // A manager event (ResourceEvent) with its data.
    virtual void OnEvent(int type, void* data);
    // Takes the resource out of the manager; releasing what it holds is each
    // concrete destructor's.
    virtual ~IResource();

protected:
    // For resources whose contents go with the device's default pool: a Loaded
    // one is made again on its next load rather than at the device reset.
    void MarkUnloadedUnlessLocked();

private:
    void SetState(ResourceState state);

    ResourceState m_State = Unloaded;
    std::wstring m_Name;
    std::wstring m_Context;
    std::int32_t m_LockCount = 0;
    float m_LastUse;
};

} // namespace res
