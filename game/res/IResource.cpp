/*
 * Moves a resource between its three states and tells the manager of each change through SetState.
 * Load and Lock make missing contents with OnLoad, the last Unlock makes the resource Loaded
 * again, and Unload or MarkUnloadedUnlessLocked takes it back to Unloaded. Load, Lock and Unlock
 * renew the last-use time.
 */
#include "game/res/IResource.hpp"

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/res/ResManager.hpp"
#include "game/res/ResManager_pimpl.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"IResource";

float Now()
{
    return g_GlobalTimer.GetTotal();
}

} // namespace

IResource::IResource(const std::wstring& name, const std::wstring& context)
    : m_Name(name), m_Context(context), m_LastUse(Now())
{
    if (g_ResManager == nullptr)
        throw common::Error(L"Cannot create resource \"" + name + L"\" - resource manager doesn't exist.", SOURCE,
                            __LINE__);
    // Only the base part exists at this point, so the derived overrides cannot be called yet.
    g_ResManager->m_Pimpl->AddResource(this);
}

IResource::~IResource()
{
    if (g_ResManager != nullptr)
        g_ResManager->m_Pimpl->RemoveResource(this);
}

void IResource::Load()
{
    try {
        if (m_State == Unloaded) {
            // The state changes after OnLoad, so a throw leaves the resource Unloaded and the next
            // use tries again.
            OnLoad();
            SetState(Loaded);
        }
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"res::IResource::Load: Name=#") % m_Name).str(), SOURCE, __LINE__);
        throw;
    }
    m_LastUse = Now();
}

void IResource::Lock()
{
    try {
        if (m_State == Unloaded) {
            OnLoad();
            SetState(Locked);
        } else if (m_State == Loaded) {
            SetState(Locked);
        }
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"res::IResource::Lock: Name=#") % m_Name).str(), SOURCE, __LINE__);
        throw;
    }
    ++m_LockCount;
    m_LastUse = Now();
}

void IResource::Unlock()
{
    // After two locks the first Unlock lowers the count to 1 and the state stays Locked; the
    // second makes it Loaded. Outside Locked the count is not touched.
    if (m_State == Locked && --m_LockCount == 0)
        SetState(Loaded);
    m_LastUse = Now();
}

void IResource::Unload(IResource* resource)
{
    if (resource == nullptr || resource->m_State != Loaded)
        return;
    try {
        resource->OnUnload();
    } catch (...) {
        // The contents are given up all the same: the clean-up must go on.
    }
    resource->SetState(Unloaded);
}

void IResource::OnEvent(int, void*) {}

void IResource::MarkUnloadedUnlessLocked()
{
    if (m_State == Loaded)
        SetState(Unloaded);
}

void IResource::SetState(ResourceState state)
{
    m_State = state;
    g_ResManager->m_Pimpl->UpdateState(this);
}

} // namespace res
