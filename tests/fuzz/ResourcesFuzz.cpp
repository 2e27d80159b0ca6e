// The resource definition file, read into a fresh resource manager with every
// type the game registers. Without a device and with an empty game data
// folder, the LOAD and LOCK policies take their failing paths.
#include <cstdint>
#include <memory>

#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/Sound.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::UseScratchVfs();
    auto manager = std::make_unique<res::ResManager>();
    res::g_ResManager = manager.get();
    res::RegisterD3dResourceTypes();
    res::QMesh::RegisterResourceType();
    res::g_ResManager->RegisterResourceType(L"Sound", &sound::CreateSoundResource);
    fuzz::Read([&] { res::g_ResManager->ReadResources(fuzz::DecodeText(data, size), L"Resources.dat"); });
    manager.reset();
    res::g_ResManager = nullptr;
    return 0;
}
