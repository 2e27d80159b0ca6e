/*
 * Finds a texture by asking the device what each stage holds, and clears the stages where it is
 * found.
 */
#include "game/res/TextureBinding.hpp"

#include "game/frame/Device.hpp"

namespace res {

namespace {

// The fixed-function pipeline's texture stages.
constexpr DWORD TEXTURE_STAGES = 8;

} // namespace

void UnbindTexture(IDirect3DBaseTexture9* texture)
{
    if (frame::Dev == nullptr || texture == nullptr)
        return;
    for (DWORD stage = 0; stage < TEXTURE_STAGES; ++stage) {
        IDirect3DBaseTexture9* bound = nullptr;
        if (FAILED(frame::Dev->GetTexture(stage, &bound)) || bound == nullptr)
            continue;
        if (bound == texture)
            frame::Dev->SetTexture(stage, nullptr);
        // GetTexture added a reference to the returned texture; without this release it would
        // never be freed.
        bound->Release();
    }
}

} // namespace res
