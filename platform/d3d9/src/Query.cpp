/*
 * Answers event queries by polling an OpenGL fence. Issue replaces a pending fence with a new one,
 * and GetData deletes it once passed. A null m_Fence therefore means nothing is pending, and
 * GetData reports TRUE at once, also for a query not yet issued.
 */
#include "Query.hpp"

#include "Device.hpp"

namespace d3d9 {

// Event queries count as default-pool objects: Direct3D 9 wants them released before a Reset.
Query::Query(Device& device, D3DQUERYTYPE type) : DeviceChild(device, true), m_Type(type)
{
}

Query::~Query()
{
    if (m_Fence) {
        // Deleting the fence needs the device's context current on this thread.
        OwnerDevice().MakeCurrent();
        g_Gl.DeleteSync(m_Fence);
    }
}

D3DQUERYTYPE Query::GetType()
{
    return m_Type;
}

DWORD Query::GetDataSize()
{
    return sizeof(BOOL);
}

HRESULT Query::Issue(DWORD dwIssueFlags)
{
    if (dwIssueFlags != D3DISSUE_END)
        return D3DERR_INVALIDCALL;
    Device& device = OwnerDevice();
    device.MakeCurrent();
    if (m_Fence)
        g_Gl.DeleteSync(m_Fence);
    m_Fence = g_Gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return D3D_OK;
}

HRESULT Query::GetData(void* pData, DWORD dwSize, DWORD dwGetDataFlags)
{
    if (pData && dwSize != sizeof(BOOL))
        return D3DERR_INVALIDCALL;
    Device& device = OwnerDevice();
    if (device.IsLost())
        return D3DERR_DEVICELOST;
    if (m_Fence) {
        device.MakeCurrent();
        // The timeout of 0 makes this a poll that does not block; D3DGETDATA_FLUSH also flushes,
        // so that the fence is sure to reach the GPU.
        const GLenum result =
            g_Gl.ClientWaitSync(m_Fence, (dwGetDataFlags & D3DGETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
        if (result == GL_TIMEOUT_EXPIRED)
            return S_FALSE;
        if (result == GL_WAIT_FAILED)
            return D3DERR_INVALIDCALL;
        g_Gl.DeleteSync(m_Fence);
        m_Fence = nullptr;
    }
    if (pData)
        *static_cast<BOOL*>(pData) = TRUE;
    return D3D_OK;
}

} // namespace d3d9
