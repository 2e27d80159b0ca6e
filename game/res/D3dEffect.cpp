/*
 * Compiles a D3DX effect from a resource file and keeps a handle for each parameter name given at
 * construction. OnDeviceCreate does the whole build: it reads the bytes, compiles them, then looks
 * the handles up, so that m_ParamHandles runs parallel to m_ParamNames. The handles belong to the
 * effect, so they are cleared whenever it is released. A device loss or reset is passed on to the
 * living effect and leaves the handles alone.
 */
#include "game/res/D3dEffect.hpp"

#include <cstring>
#include <string>

#include "Common/Error.hpp"
#include "Common/Strings.hpp"
#include "game/frame/Device.hpp"
#include "game/res/ComRelease.hpp"
#include "game/res/ResourceFile.hpp"

namespace res {

namespace {

const wchar_t* const SOURCE = L"D3dEffect";

// The compiler's message, which need not end in a terminator.
std::wstring ErrorText(ID3DXBuffer* errors)
{
    if (errors == nullptr || errors->GetBufferSize() == 0)
        return std::wstring();
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    // strnlen stops at the first terminator or at the buffer size, whichever comes first, so a
    // text without a terminator is not read past its end.
    const std::string narrow(text, strnlen(text, errors->GetBufferSize()));
    std::wstring wide;
    common::AnsiToWide(narrow, wide);
    return wide;
}

} // namespace

// Sizing the handles by the names fills them with nulls, so GetParamHandle gives null before the
// first load.
D3dEffect::D3dEffect(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
                     const std::vector<std::wstring>& paramNames)
    : D3dResource(name, context), m_FileName(fileName), m_ParamNames(paramNames), m_ParamHandles(paramNames.size())
{
}

D3dEffect::~D3dEffect()
{
    ReleaseEffect();
}

void D3dEffect::OnDeviceCreate()
{
    LogLoading(L"D3dEffect", GetName(), m_FileName);
    const std::vector<unsigned char> bytes = ReadResourceFile(m_FileName);
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    IDirect3DDevice9* device = MustGetDevice();
    const HRESULT hr = D3DXCreateEffect(device, bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr,
                                        D3DXSHADER_DEBUG, nullptr, &effect, &errors);
    // Copied before the buffer that owns the characters is released.
    const std::wstring errorText = ErrorText(errors);
    if (errors != nullptr)
        errors->Release();
    if (FAILED(hr)) {
        std::wstring message = L"Cannot load effect \"" + GetName() + L"\" from file \"" + m_FileName + L"\"";
        if (!errorText.empty())
            message += L": " + errorText;
        throw common::DirectXError(hr, message, SOURCE, __LINE__);
    }
    // LoadParamHandles works on m_Effect, so it is set first. If a name is not found, the effect
    // is released again here, because a creation that throws is not followed by OnDeviceDestroy.
    m_Effect = effect;
    try {
        LoadParamHandles();
    } catch (...) {
        ReleaseEffect();
        throw;
    }
}

void D3dEffect::OnDeviceDestroy()
{
    ReleaseEffect();
}

void D3dEffect::OnResetDevice()
{
    if (m_Effect != nullptr)
        m_Effect->OnResetDevice();
}

void D3dEffect::OnLostDevice()
{
    if (m_Effect != nullptr)
        m_Effect->OnLostDevice();
}

void D3dEffect::LoadParamHandles()
{
    for (std::size_t i = 0; i < m_ParamNames.size(); ++i) {
        m_ParamHandles[i] = m_Effect->GetParameterByName(nullptr, WideToNarrow(m_ParamNames[i]).c_str());
        if (m_ParamHandles[i] == nullptr)
            throw common::Error(L"D3dEffect::LoadParamHandles: Cannot get effect \"" + m_ParamNames[i] + L"\".", SOURCE,
                                __LINE__);
    }
}

void D3dEffect::ClearParamHandles()
{
    for (D3DXHANDLE& handle : m_ParamHandles)
        handle = nullptr;
}

void D3dEffect::ReleaseEffect()
{
    ClearParamHandles();
    SafeRelease(m_Effect);
}

} // namespace res
