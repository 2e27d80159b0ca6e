/*
 * Parses single enemy type definitions and logs the start of loading; the global pointer is null
 * until it is set elsewhere.
 */
#include "game/gameplay/EnemyTypeDefCollection.hpp"

#include "Common/Log.hpp"

EnemyTypeDefCollection* g_EnemyTypeDefs = nullptr;

namespace {

const wchar_t* const SOURCE = L"EnemyTypeDefCollection";

} // namespace

void EnemyTypeDefCollection::OnLoadBegin()
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_LOADING, L"Loading enemy type def collection.");
}

void EnemyTypeDefCollection::OnLoadEnd() {}

std::unique_ptr<ENEMY_TYPE_DEF> EnemyTypeDefCollection::ParseItem(const std::wstring& name,
                                                                  common::Tokenizer& tokenizer)
{
    try {
        return std::make_unique<ENEMY_TYPE_DEF>(name, tokenizer);
    } catch (common::Error& e) {
        // Names the definition that failed. The error is caught by reference, so the added line
        // stays with it when it is thrown on.
        e.AddLine((common::Formatter(L"Enemy type def: \"#\"") % name).str(), SOURCE, __LINE__);
        throw;
    }
}
