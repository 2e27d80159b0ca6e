/*
 * Reads a blend mode from a text description and later sets the Direct3D 9 device to it. The mode
 * code is the only link between the two steps, and the render states stay on the device until
 * something sets them again.
 */
#include "game/engine/BlendMode.hpp"

#include <string>

#include <d3d9.h>

#include "Common/Strings.hpp"
#include "Common/Tokenizer.hpp"
#include "game/frame/Device.hpp"

std::uint32_t ParseBlendMode(common::Tokenizer& tokenizer)
{
    tokenizer.Expect(common::TOKEN_IDENTIFIER);
    std::wstring word = tokenizer.GetString();
    common::ToLower(word);
    std::uint32_t mode = BLEND_NONE;
    if (word == L"none")
        mode = BLEND_NONE;
    else if (word == L"normal")
        mode = BLEND_NORMAL;
    else if (word == L"add")
        mode = BLEND_ADD;
    else if (word == L"sub")
        mode = BLEND_SUB;
    else
        tokenizer.ThrowError(L"Invalid blend mode.");
    // Reached only with a known word, so an error is raised while the tokenizer still stands on
    // the bad one.
    tokenizer.Next();
    return mode;
}

void ApplyBlendMode(std::uint32_t blendMode)
{
    // The operation and factors may keep old values, as they have no effect while blending is off.
    if (blendMode == BLEND_NONE) {
        frame::Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        return;
    }
    frame::Dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    switch (blendMode) {
    case BLEND_NORMAL:
        frame::Dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        frame::Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        frame::Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        break;
    case BLEND_ADD:
        frame::Dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        frame::Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        frame::Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    case BLEND_SUB:
        // Gives destination minus source times alpha: source 0.8 at alpha 0.5 over 0.6 leaves 0.2,
        // where BLEND_ADD gives 1.0.
        frame::Dev->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
        frame::Dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        frame::Dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    default:
        break;
    }
}
