/*
 * Routes the four device events to one create and release pair by pool: the default pool answers
 * to reset and loss, the other pools to device creation and destruction.
 */
#include "game/res/D3dPoolResource.hpp"

namespace res {

D3dPoolResource::D3dPoolResource(const std::wstring& name, const std::wstring& context, D3DPOOL pool)
    : D3dResource(name, context), m_Pool(pool)
{
}

void D3dPoolResource::OnDeviceCreate()
{
    if (m_Pool != D3DPOOL_DEFAULT)
        CreateObject();
}

void D3dPoolResource::OnDeviceDestroy()
{
    if (m_Pool != D3DPOOL_DEFAULT)
        ReleaseObject();
}

void D3dPoolResource::OnResetDevice()
{
    if (m_Pool == D3DPOOL_DEFAULT)
        CreateObject();
}

void D3dPoolResource::OnLostDevice()
{
    if (m_Pool != D3DPOOL_DEFAULT)
        return;
    ReleaseObject();
    // A Locked resource keeps its state, as OnEvent passes over Unloaded ones.
    MarkUnloadedUnlessLocked();
}

} // namespace res
