// A titleset file "Titleset.dat", for a level of 16 x 12 cells, with the
// game's particle descriptions and stand-ins for its meshes and textures on
// the headless device.
#include <cstdint>
#include <cstdlib>

#include "Common/Tokenizer.hpp"
#include "game/app/MainConfig.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/gameplay/TITLESET_DESC.hpp"
#include "tests/fuzz/FuzzDevice.hpp"
#include "tests/fuzz/FuzzResources.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

void StartEngine()
{
    if (g_EngineBuffers != nullptr)
        return;
    fuzz::Device();
    fuzz::MakeStandInResources();
    MainConfig::Instance().GetConfig().ReadFromString(L"Engine { AnimQuality = 2 }");
    g_EngineBuffers = new EngineBuffers();
    g_GameTimer.Resume();
    g_GameTimer.Step(0.0f);
    g_ParticleDescs = new ParticleDescCollection();
    g_ParticleDescs->Load(fuzz::LoadGameDataSource(L"Particles.dat"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartEngine();
    fuzz::Read([&] {
        common::Tokenizer tokenizer(fuzz::DecodeText(data, size), 0);
        tokenizer.Next();
        TITLESET_DESC titleset;
        titleset.Parse(tokenizer, 16, 12);
    });
    return 0;
}
