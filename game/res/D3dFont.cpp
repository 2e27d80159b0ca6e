/*
 * Makes a D3DX font whose height follows the vertical 2D scale. The font is created in
 * OnResetDevice and released in OnLostDevice, so each device reset computes the pixel height again
 * from the unchanged m_Size.
 */
#include "game/res/D3dFont.hpp"

#include <algorithm>
#include <cmath>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dFont";

} // namespace

D3dFont::D3dFont(const std::wstring& name, const std::wstring& context, const std::wstring& faceName,
                 std::int32_t size, bool bold, bool italic)
    : D3dResource(name, context), m_FaceName(faceName), m_Size(size), m_Bold(bold), m_Italic(italic)
{
}

D3dFont::~D3dFont()
{
    ReleaseFont();
}

std::int32_t D3dFont::GetPixelHeight(std::int32_t size)
{
    // Heights past the 32-bit range (no font is that large) saturate, short of
    // INT32_MIN so that the height's negation holds too; D3DX refuses them.
    constexpr float LIMIT = 2147483520.0f; // the largest float below 2^31
    // Adding 0.5 before the floor rounds to the nearest pixel: size 20 at a scale of 1.28 gives
    // 25.6, then 26.1, so 26.
    const float pixels = std::floor(static_cast<float>(size) * frame::g_2DScaleY + 0.5f);
    return static_cast<std::int32_t>(std::clamp(pixels, -LIMIT, LIMIT));
}

void D3dFont::OnResetDevice()
{
    LogResource(L"D3dFont: Creating \"" + GetName() + L"\"");
    ID3DXFont* font = nullptr;
    IDirect3DDevice9* device = MustGetDevice();
    // A negative height asks for the character height, a positive one for the cell height with its
    // internal leading. The width of 0 lets the font mapper choose one that fits the height.
    const HRESULT hr =
        D3DXCreateFontW(device, -GetPixelHeight(m_Size), 0, m_Bold ? FW_BOLD : FW_NORMAL, 1, m_Italic ? TRUE : FALSE,
                        EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        m_FaceName.c_str(), &font);
    if (FAILED(hr))
        throw common::DirectXError(hr, (common::Formatter(L"Cannot create font. Name=#, Size=#") % m_FaceName % m_Size).str(),
                                   SOURCE, __LINE__);
    m_Font = font;
}

void D3dFont::OnLostDevice()
{
    ReleaseFont();
}

void D3dFont::ReleaseFont()
{
    SafeRelease(m_Font);
}

} // namespace res
