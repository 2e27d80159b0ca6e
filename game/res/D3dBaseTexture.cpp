/*
 * Stores the file name and mip-mapping choice; m_BaseTexture stays null until a derived class sets
 * it.
 */
#include "game/res/D3dBaseTexture.hpp"

namespace res {

D3dBaseTexture::D3dBaseTexture(const std::wstring& name, const std::wstring& context, const std::wstring& fileName,
                               bool disableMipMapping)
    : D3dResource(name, context), m_FileName(fileName), m_DisableMipMapping(disableMipMapping)
{
}

} // namespace res
