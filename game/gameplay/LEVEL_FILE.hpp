// A level file "Titleset#\Level##.dat", every element required, in this order:
//   Width = N  Height = N  Time = N
//   Items { ExtraPoint | Shield | Speed | Time | Freeze | Life ... }
//   Enemies { "type name" ... }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {
class Tokenizer;
} // namespace common

class EnemyTypeCollection;

// Largest grid side in cells: the cells, the ground grid and the debris of a
// larger level would not fit.
constexpr std::uint32_t MAX_MAP_SIZE = 128;

struct LEVEL_FILE {
    // Reads the elements and ignores what follows them; throws at the offending
    // token. With enemyTypes, each enemy name it does not hold yet is added as
    // soon as it is read.
    void Parse(common::Tokenizer& tokenizer, EnemyTypeCollection* enemyTypes);
    // The file from g_Vfs; an error gets a line naming the file.
    void Load(const std::wstring& fileName, EnemyTypeCollection* enemyTypes);

    // Cells, 1 to MAX_MAP_SIZE each.
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Whole seconds; 0: no limit.
    std::uint32_t Time = 0;
    // ItemType values in the order they appear during play.
    std::vector<std::uint32_t> Items;
    // One per enemy, in file order.
    std::vector<std::wstring> EnemyNames;
};
