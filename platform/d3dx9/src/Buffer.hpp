// ID3DXBuffer: a block of bytes, such as the text of an effect's errors.
#pragma once

#include <vector>

#include <d3dx9.h>

#include "ComObject.hpp"

namespace d3dx {

class Buffer final : public ComObject<ID3DXBuffer> {
public:
    explicit Buffer(std::vector<BYTE> bytes) : m_Bytes(std::move(bytes)) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObj) override;
    STDMETHOD_(LPVOID, GetBufferPointer)() override { return m_Bytes.data(); }
    STDMETHOD_(DWORD, GetBufferSize)() override { return static_cast<DWORD>(m_Bytes.size()); }

private:
    std::vector<BYTE> m_Bytes;
};

} // namespace d3dx
