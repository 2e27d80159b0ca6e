/*
 * Turns definition text into Direct3D resource objects. RegisterD3dResourceTypes ties each type
 * name to a factory, which reads its parameters in a fixed order through the shared tokenizer,
 * moving it past each token it accepts. Optional parts are tested by keyword and keep a default
 * when absent. The object is constructed only after the closing semicolon has been read, and the
 * factory keeps no pointer to it. No factory touches the device: the files and formats are used
 * when the resource is loaded.
 */
#include "game/res/D3dResourceFactories.hpp"

#include <vector>

#include <d3d9.h>

#include "Common/MathColor.hpp"
#include "Common/Tokenizer.hpp"
#include "game/frame/D3dNames.hpp"
#include "game/res/D3dCubeTexture.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dEffect.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/D3dTextureSurface.hpp"
#include "game/res/DefinitionReader.hpp"
#include "game/res/ResManager.hpp"

namespace res {

namespace {

// A Direct3D value written by name, as an identifier or, for texts such as
// usage combinations that are no identifier, as a string constant.
template <typename VALUE>
VALUE ReadNamed(common::Tokenizer& tokenizer, bool (*convert)(const std::wstring&, VALUE&), const wchar_t* invalid)
{
    // The token is converted before Next moves on, so an unknown name is reported while the
    // tokenizer still stands on it.
    tokenizer.ExpectEither(common::TOKEN_IDENTIFIER, common::TOKEN_STRING);
    VALUE value{};
    if (!convert(tokenizer.GetString(), value))
        tokenizer.ThrowError(invalid);
    tokenizer.Next();
    return value;
}

D3DFORMAT ReadFormat(common::Tokenizer& tokenizer)
{
    return ReadNamed(tokenizer, &frame::TextToD3dFormat, L"Invalid format.");
}

// "KeyColor" = a number or a colour text, always opaque; 0, keying out
// nothing, without the keyword.
D3DCOLOR ReadOptionalKeyColor(common::Tokenizer& tokenizer)
{
    // The keyword makes a difference even for the value 0: "KeyColor = 0" gives 0xFF000000, which
    // keys out opaque black, while leaving it out gives 0, which keys out nothing.
    if (!ReadKeyword(tokenizer, L"KeyColor"))
        return 0;
    ReadSymbol(tokenizer, L'=');
    tokenizer.ExpectEither(common::TOKEN_INTEGER, common::TOKEN_STRING);
    std::uint32_t color = 0;
    if (tokenizer.GetKind() == common::TOKEN_INTEGER)
        color = tokenizer.GetUnsigned();
    else if (!common::ParseColor(tokenizer.GetString(), color))
        tokenizer.ThrowError(L"Invalid color.");
    tokenizer.Next();
    // D3DX compares the alpha of the key too, and pixels from files without alpha count as opaque.
    // A key written as 0x00FF00FF becomes 0xFFFF00FF and so matches opaque magenta.
    return color | 0xFF000000u;
}

// "texture" for a one-level texture whose surface is used, "surface" for a bare one.
bool ReadSurfaceKind(common::Tokenizer& tokenizer)
{
    // The kind must be a bare identifier; the same word as a string constant is refused.
    const bool identifier = tokenizer.GetKind() == common::TOKEN_IDENTIFIER;
    if (identifier && tokenizer.GetString() == L"texture") {
        tokenizer.Next();
        return true;
    }
    if (!identifier || tokenizer.GetString() != L"surface")
        tokenizer.ThrowError(L"Invalid identifier. Expected \"texture\" or \"surface\".");
    tokenizer.Next();
    return false;
}

bool IsSymbol(const common::Tokenizer& tokenizer, wchar_t symbol)
{
    // The kind is compared as well as the text, so a string constant holding just "}" does not end
    // a list.
    return tokenizer.GetKind() == common::TOKEN_SYMBOL && tokenizer.GetString() == std::wstring(1, symbol);
}

// "{" then string constants separated by ","; a "," before the "}" is allowed.
std::vector<std::wstring> ReadParamNames(common::Tokenizer& tokenizer)
{
    std::vector<std::wstring> names;
    ReadSymbol(tokenizer, L'{');
    // For { "a", "b", } the first two rounds each take a name and its comma, and the third finds
    // the brace and returns. An empty list returns in the first round. Without a brace after a
    // name, a comma is required, so two names cannot stand side by side.
    for (;;) {
        if (IsSymbol(tokenizer, L'}')) {
            tokenizer.Next();
            return names;
        }
        names.push_back(ReadString(tokenizer));
        if (!IsSymbol(tokenizer, L'}'))
            ReadSymbol(tokenizer, L',');
    }
}

} // namespace

IResource* CreateTextureResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer)
{
    const std::wstring fileName = ReadString(tokenizer);
    // D3DFMT_UNKNOWN makes D3DX take the format from the file.
    D3DFORMAT format = D3DFMT_UNKNOWN;
    if (ReadKeyword(tokenizer, L"Format")) {
        ReadSymbol(tokenizer, L'=');
        format = ReadNamed(tokenizer, &frame::TextToD3dFormat, L"Invalid texture format.");
    }
    const D3DCOLOR keyColor = ReadOptionalKeyColor(tokenizer);
    // The options are tested once each and in this order. One written out of order is not taken by
    // its own test, and the semicolon is then expected in its place.
    const bool disableMipMapping = ReadKeyword(tokenizer, L"DisableMipMapping");
    ReadSymbol(tokenizer, L';');
    return new D3dTexture(name, context, fileName, disableMipMapping, keyColor, format);
}

IResource* CreateCubeTextureResource(const std::wstring& name, const std::wstring& context,
                                     common::Tokenizer& tokenizer)
{
    const std::wstring fileName = ReadString(tokenizer);
    ReadSymbol(tokenizer, L';');
    return new D3dCubeTexture(name, context, fileName);
}

IResource* CreateFontResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer)
{
    const std::wstring faceName = ReadString(tokenizer);
    const std::int32_t size = ReadInt(tokenizer);
    bool bold = false;
    bool italic = false;
    // Each round takes one style word, and the first token that is neither ends the loop.
    // Repeating a word just sets its flag again.
    for (;;) {
        if (ReadKeyword(tokenizer, L"bold"))
            bold = true;
        else if (ReadKeyword(tokenizer, L"italic"))
            italic = true;
        else
            break;
    }
    ReadSymbol(tokenizer, L';');
    return new D3dFont(name, context, faceName, size, bold, italic);
}

IResource* CreateEffectResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer)
{
    const std::wstring fileName = ReadString(tokenizer);
    // Without the "params" keyword the list stays empty, and the effect then loads with no handles
    // to look up. The order of the names matters, since users fetch a handle by its index in this
    // list.
    std::vector<std::wstring> paramNames;
    if (ReadKeyword(tokenizer, L"params"))
        paramNames = ReadParamNames(tokenizer);
    ReadSymbol(tokenizer, L';');
    return new D3dEffect(name, context, fileName, paramNames);
}

IResource* CreateTextureSurfaceResource(const std::wstring& name, const std::wstring& context,
                                        common::Tokenizer& tokenizer)
{
    const bool isTexture = ReadSurfaceKind(tokenizer);
    const UINT width = ReadUnsigned(tokenizer);
    const UINT height = ReadUnsigned(tokenizer);
    // The type of the converter fixes the type of the value, so the pool, usage and format share
    // one reader.
    const D3DPOOL pool = ReadNamed(tokenizer, &frame::TextToPool, L"Invalid memory pool.");
    const DWORD usage = ReadNamed(tokenizer, &frame::TextToUsage, L"Invalid usage flag.");
    const D3DFORMAT format = ReadFormat(tokenizer);
    ReadSymbol(tokenizer, L';');
    return new D3dTextureSurface(name, context, isTexture, width, height, pool, usage, format);
}

IResource* CreateCursorResource(const std::wstring& name, const std::wstring& context, common::Tokenizer& tokenizer)
{
    const std::wstring fileName = ReadString(tokenizer);
    const UINT width = ReadUnsigned(tokenizer);
    const UINT height = ReadUnsigned(tokenizer);
    // The hot spot is read as two unsigned numbers, x before y, after the size. It is not compared
    // with the width and height here.
    const UINT hotSpotX = ReadUnsigned(tokenizer);
    const UINT hotSpotY = ReadUnsigned(tokenizer);
    const D3DFORMAT format = ReadFormat(tokenizer);
    const D3DCOLOR keyColor = ReadOptionalKeyColor(tokenizer);
    ReadSymbol(tokenizer, L';');
    return new D3dCursor(name, context, fileName, width, height, hotSpotX, hotSpotY, format, keyColor);
}

void RegisterD3dResourceTypes()
{
    // g_ResManager must exist before this call. The names given here are the ones that select a
    // factory.
    g_ResManager->RegisterResourceType(L"texture", &CreateTextureResource);
    g_ResManager->RegisterResourceType(L"CubeTexture", &CreateCubeTextureResource);
    g_ResManager->RegisterResourceType(L"d3dxfont", &CreateFontResource);
    g_ResManager->RegisterResourceType(L"d3dxeffect", &CreateEffectResource);
    g_ResManager->RegisterResourceType(L"TextureSurface", &CreateTextureSurfaceResource);
    g_ResManager->RegisterResourceType(L"D3DCursor", &CreateCursorResource);
}

} // namespace res
