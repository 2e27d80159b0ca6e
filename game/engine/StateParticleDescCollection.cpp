/*
 * Fits state particle descriptions into UniversalCollection: logs when loading begins and has each
 * item parse its own body from the tokenizer.
 */
#include "game/engine/StateParticleDescCollection.hpp"

#include "Common/Log.hpp"

StateParticleDescCollection* g_StateParticleDescs = nullptr;

namespace {

const wchar_t* const SOURCE = L"StateParticleDescCollection";

} // namespace

void StateParticleDescCollection::OnLoadBegin()
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_LOADING, L"Loading state particle desc collection.");
}

void StateParticleDescCollection::OnLoadEnd() {}

std::unique_ptr<STATE_PARTICLE_DESC> StateParticleDescCollection::ParseItem(const std::wstring& name, common::Tokenizer& tokenizer)
{
    auto desc = std::make_unique<STATE_PARTICLE_DESC>();
    try {
        desc->Parse(tokenizer);
    } catch (common::Error& e) {
        // Adds the name and rethrows the same error object; the partly parsed description is freed
        // as the stack unwinds.
        e.AddLine((common::Formatter(L"State particle desc: \"#\"") % name).str(), SOURCE, __LINE__);
        throw;
    }
    return desc;
}
