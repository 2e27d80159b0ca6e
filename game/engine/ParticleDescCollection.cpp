/*
 * Parses each named particle description of the collection into an object of its own and adds the
 * item's name to errors on the way.
 */
#include "game/engine/ParticleDescCollection.hpp"

#include "Common/Log.hpp"

ParticleDescCollection* g_ParticleDescs = nullptr;

namespace {

const wchar_t* const SOURCE = L"ParticleDescCollection";

} // namespace

void ParticleDescCollection::OnLoadBegin()
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_LOADING, L"Loading particle desc collection.");
}

void ParticleDescCollection::OnLoadEnd() {}

std::unique_ptr<PARTICLE_DESC> ParticleDescCollection::ParseItem(const std::wstring& name, common::Tokenizer& tokenizer)
{
    auto desc = std::make_unique<PARTICLE_DESC>();
    try {
        desc->Parse(tokenizer);
    } catch (common::Error& e) {
        e.AddLine((common::Formatter(L"Particle desc: \"#\"") % name).str(), SOURCE, __LINE__);
        // The bare throw passes on the same error object, with the line just added.
        throw;
    }
    return desc;
}
