// The factories of the Direct3D resource types of the definition file: each
// reads the parameters of its type, the closing ";" and the token after it.
#pragma once

#include <string>

#include "game/res/IResource.hpp"

namespace common {
class Tokenizer;
} // namespace common

namespace res {

// "texture": FILE [Format = FORMAT] [KeyColor = COLOR] [DisableMipMapping].
IResource* CreateTextureResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer);
// "CubeTexture": FILE.
IResource* CreateCubeTextureResource(const std::wstring& name, const std::wstring& context,
                                     common::Tokenizer& tokenizer);
// "d3dxfont": FACE SIZE, then "bold" and "italic" in any order and number.
IResource* CreateFontResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer);
// "d3dxeffect": FILE [params { PARAM, ... }].
IResource* CreateEffectResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer);
// "TextureSurface": KIND WIDTH HEIGHT POOL USAGE FORMAT.
IResource* CreateTextureSurfaceResource(const std::wstring& name, const std::wstring& context,
                                        common::Tokenizer& tokenizer);
// "D3DCursor": FILE WIDTH HEIGHT HOTX HOTY FORMAT [KeyColor = COLOR].
IResource* CreateCursorResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer);

// The six types above under their names with g_ResManager.
void RegisterD3dResourceTypes();

} // namespace res
