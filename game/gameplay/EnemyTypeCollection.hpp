// The enemy types of one level, in the order their names first stand in the
// level's Enemies list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/EnemyType.hpp"

class EnemyTypeCollection {
public:
    // Builds the type of that definition of g_EnemyTypeDefs and appends it; an
    // unknown name throws the collection's error. Duplicates are the caller's
    // to avoid.
    void Add(const std::wstring& name);
    // The first type of that exact name, or null.
    EnemyType* Find(const std::wstring& name) const;
    EnemyType* MustGet(const std::wstring& name) const;
    // Releases every type and its resources.
    void Clear() { m_Types.clear(); }

    const std::vector<std::shared_ptr<EnemyType>>& GetTypes() const { return m_Types; }

private:
    std::vector<std::shared_ptr<EnemyType>> m_Types;
};
