/*
 * Stores application data under GUIDs, each entry being either a copy of the caller's bytes or a
 * counted interface pointer. A non-null object marks the second kind; Set takes a reference for
 * it, which Free or the destructor gives back.
 */
#include "Resource.hpp"

namespace d3d9 {

HRESULT PrivateData::Set(REFGUID guid, const void* data, DWORD size, DWORD flags)
{
    if (!data && size)
        return D3DERR_INVALIDCALL;
    Free(guid);
    ENTRY entry;
    if (flags & D3DSPD_IUNKNOWN) {
        if (size != sizeof(IUnknown*))
            return D3DERR_INVALIDCALL;
        std::memcpy(&entry.object, data, sizeof(IUnknown*));
        if (entry.object)
            entry.object->AddRef();
    } else {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        entry.bytes.assign(bytes, bytes + size);
    }
    // The move copies the raw pointer, so the reference taken above passes to the map without
    // another AddRef.
    m_Entries[guid] = std::move(entry);
    return D3D_OK;
}

HRESULT PrivateData::Get(REFGUID guid, void* data, DWORD* size) const
{
    if (!size)
        return D3DERR_INVALIDCALL;
    const auto it = m_Entries.find(guid);
    if (it == m_Entries.end())
        return D3DERR_NOTFOUND;
    const ENTRY& entry = it->second;
    const DWORD needed = entry.object ? static_cast<DWORD>(sizeof(IUnknown*)) : static_cast<DWORD>(entry.bytes.size());
    // A null data pointer asks for the size and succeeds; a buffer too small gets the size with
    // D3DERR_MOREDATA.
    if (!data || *size < needed) {
        *size = needed;
        return data ? D3DERR_MOREDATA : D3D_OK;
    }
    if (entry.object) {
        // This reference belongs to the caller, who must release it.
        entry.object->AddRef();
        std::memcpy(data, &entry.object, sizeof(IUnknown*));
    } else if (needed) {
        std::memcpy(data, entry.bytes.data(), needed);
    }
    *size = needed;
    return D3D_OK;
}

HRESULT PrivateData::Free(REFGUID guid)
{
    const auto it = m_Entries.find(guid);
    if (it == m_Entries.end())
        return D3DERR_NOTFOUND;
    if (it->second.object)
        it->second.object->Release();
    m_Entries.erase(it);
    return D3D_OK;
}

PrivateData::~PrivateData()
{
    for (auto& [guid, entry] : m_Entries)
        if (entry.object)
            entry.object->Release();
}

} // namespace d3d9
