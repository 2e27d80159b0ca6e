/*
 * Reads a fog block from a token stream and turns it into Direct3D render states. Parse takes the
 * entries in any order, a repeated one overwriting the earlier, and Apply then sends only the
 * values the chosen mode needs.
 */
#include "game/engine/FOG_DESC.hpp"

#include <bit>
#include <string>

#include <d3d9.h>

#include "Common/Tokenizer.hpp"
#include "game/frame/Device.hpp"
#include "game/res/DefinitionReader.hpp"

namespace {

std::uint32_t ReadFogMode(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_IDENTIFIER);
    // A reference into the tokenizer, so it is used only before Next moves on.
    const std::wstring& word = tokenizer.GetString();
    std::uint32_t mode = D3DFOG_NONE;
    if (word == L"NONE")
        mode = D3DFOG_NONE;
    else if (word == L"EXP")
        mode = D3DFOG_EXP;
    else if (word == L"EXP2")
        mode = D3DFOG_EXP2;
    else if (word == L"LINEAR")
        mode = D3DFOG_LINEAR;
    else
        tokenizer.ThrowError(L"Invalid fog mode: \"" + word + L"\".");
    tokenizer.Next();
    return mode;
}

float ReadFloat(common::Tokenizer& tokenizer)
{
    const float value = tokenizer.GetFloat();
    tokenizer.Next();
    return value;
}

} // namespace

void FOG_DESC::Parse(common::Tokenizer& tokenizer)
{
    *this = FOG_DESC();
    res::ReadSymbol(tokenizer, L'{');
    // An empty block is valid and leaves the defaults, which means no fog.
    while (!tokenizer.IsSymbol(L'}')) {
        tokenizer.Expect(common::TOKEN_IDENTIFIER);
        // A copy, because the name is still compared after Next has moved the tokenizer on.
        const std::wstring name = tokenizer.GetString();
        // Checked before the name is consumed, so the error is thrown while the tokenizer still
        // stands on it.
        if (name != L"Mode" && name != L"Color" && name != L"Start" && name != L"End" && name != L"Density")
            tokenizer.ThrowError(L"Invalid Fog parameter: \"" + name + L"\".");
        tokenizer.Next();
        res::ReadSymbol(tokenizer, L'=');
        if (name == L"Mode")
            Mode = ReadFogMode(tokenizer);
        else if (name == L"Color")
            Color = res::ReadUnsigned(tokenizer);
        else if (name == L"Start")
            Start = ReadFloat(tokenizer);
        else if (name == L"End")
            End = ReadFloat(tokenizer);
        else
            Density = ReadFloat(tokenizer);
    }
    tokenizer.Next();
}

void FOG_DESC::Apply() const
{
    IDirect3DDevice9* dev = frame::Dev;
    if (Mode == D3DFOG_NONE) {
        dev->SetRenderState(D3DRS_FOGENABLE, FALSE);
        return;
    }
    dev->SetRenderState(D3DRS_FOGENABLE, TRUE);
    dev->SetRenderState(D3DRS_FOGCOLOR, Color);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, Mode);
    if (Mode == D3DFOG_LINEAR) {
        // SetRenderState takes a DWORD, so the float's bits are passed as they are: 3.0f must
        // arrive as 0x40400000, not as the integer 3.
        dev->SetRenderState(D3DRS_FOGSTART, std::bit_cast<DWORD>(Start));
        dev->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(End));
    } else {
        // Both exponential modes use the density and ignore start and end.
        dev->SetRenderState(D3DRS_FOGDENSITY, std::bit_cast<DWORD>(Density));
    }
}
