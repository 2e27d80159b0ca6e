/*
 * Builds a level's enemy types from the loaded definitions and finds them by a linear search on
 * the name.
 */
#include "game/gameplay/EnemyTypeCollection.hpp"

#include "Common/Error.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"

namespace {

const wchar_t* const SOURCE = L"EnemyTypeCollection";

} // namespace

void EnemyTypeCollection::Add(const std::wstring& name)
{
    if (g_EnemyTypeDefs == nullptr)
        throw common::Error(L"EnemyTypeCollection::Add: No enemy type defs loaded.", SOURCE, __LINE__);
    // When the lookup or the construction throws, nothing has been appended yet.
    m_Types.push_back(std::make_shared<EnemyType>(g_EnemyTypeDefs->MustGet(name)));
}

EnemyType* EnemyTypeCollection::Find(const std::wstring& name) const
{
    // The pointer returned does not own the type. It survives later calls to Add, since the vector
    // moves only the shared pointers, but not Clear.
    for (const auto& type : m_Types) {
        if (type->Def->Name == name)
            return type.get();
    }
    return nullptr;
}

EnemyType* EnemyTypeCollection::MustGet(const std::wstring& name) const
{
    EnemyType* const type = Find(name);
    if (type == nullptr)
        throw common::Error(L"EnemyTypeCollection::MustGet: Enemy type not found: " + name, SOURCE, __LINE__);
    return type;
}
