// A D3DX effect from a file, with the handles of the parameters its users set.
// It survives a device reset and is told of the loss and the reset.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <d3dx9.h>

#include "game/res/D3dResource.hpp"

namespace res {

class D3dEffect : public D3dResource {
public:
    D3dEffect(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
              const std::vector<std::wstring>& paramNames);
    ~D3dEffect() override;

    // Null while the effect does not exist.
    ID3DXEffect* GetEffect() const { return m_Effect; }
    const std::wstring& GetFileName() const { return m_FileName; }
    const std::vector<std::wstring>& GetParamNames() const { return m_ParamNames; }
    // Of the parameter named at that index of the names; null while the effect
    // does not exist.
    D3DXHANDLE GetParamHandle(std::size_t index) const { return m_ParamHandles.at(index); }

protected:
    void OnDeviceCreate() override;
    void OnDeviceDestroy() override;
    void OnResetDevice() override;
    void OnLostDevice() override;

private:
    // Every name must be a parameter of the effect.
    void LoadParamHandles();
    void ClearParamHandles();
    void ReleaseEffect();

    std::wstring m_FileName;
    std::vector<std::wstring> m_ParamNames;
    std::vector<D3DXHANDLE> m_ParamHandles;
    ID3DXEffect* m_Effect = nullptr;
};

} // namespace res
