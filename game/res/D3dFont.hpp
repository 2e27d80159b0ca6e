// A D3DX font whose size is given in units of the 600-unit-high 2D space: it
// is made at every device reset for the resolution then in use.
#pragma once

#include <cstdint>
#include <string>

#include <d3dx9.h>

#include "game/res/D3dResource.hpp"

namespace res {

class D3dFont : public D3dResource {
public:
    D3dFont(const std::wstring& name, const std::wstring& context, const std::wstring& faceName, std::int32_t size,
            bool bold, bool italic);
    ~D3dFont() override;

    // Null while the font does not exist.
    ID3DXFont* GetFont() const { return m_Font; }
    const std::wstring& GetFaceName() const { return m_FaceName; }
    std::int32_t GetSize() const { return m_Size; }
    bool IsBold() const { return m_Bold; }
    bool IsItalic() const { return m_Italic; }

    // The character height in pixels for a size at the framework's vertical 2D scale.
    static std::int32_t GetPixelHeight(std::int32_t size);

protected:
    void OnDeviceCreate() override {}
    void OnDeviceDestroy() override {}
    void OnResetDevice() override;
    void OnLostDevice() override;

private:
    void ReleaseFont();

    std::wstring m_FaceName;
    std::int32_t m_Size;
    bool m_Bold;
    bool m_Italic;
    ID3DXFont* m_Font = nullptr;
};

} // namespace res
