// A texture the game releases must not stay bound to a texture stage: a later
// draw would sample a freed object.
#pragma once

#include <d3d9.h>

#include "game/res/ComRelease.hpp"

namespace res {

// Clears every texture stage of frame::Dev that holds the texture, then
// releases it and sets the pointer to null; nothing for null.
template <class T> void UnbindAndRelease(T*& texture);

void UnbindTexture(IDirect3DBaseTexture9* texture);

template <class T> void UnbindAndRelease(T*& texture)
{
    if (texture == nullptr)
        return;
    UnbindTexture(texture);
    SafeRelease(texture);
}

} // namespace res
