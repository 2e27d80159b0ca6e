// A fixed table of values in [0, 1) from which enemies and new items pick
// their cells, so a level places them the same way on every play.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

constexpr std::size_t RANDOM_TABLE_SIZE = 100;
extern const std::array<float, RANDOM_TABLE_SIZE> g_RandomTable;

// The index in a list of that length that the table's entry (salt x 10 + try)
// picks; none for an empty list.
std::optional<std::uint32_t> PickRandomIndex(std::uint32_t length, std::uint32_t salt, std::uint32_t attempt);
