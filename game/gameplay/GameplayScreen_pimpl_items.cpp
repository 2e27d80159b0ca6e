// Items, the reachability search and the enemies' placement.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include "game/app/GameConstants.hpp"
#include "game/gameplay/EnemyType.hpp"
#include "game/gameplay/EnemyUnit.hpp"
#include "game/gameplay/HeroUnit.hpp"
#include "game/gameplay/ITEM_DATA.hpp"
#include "game/gameplay/RandomTable.hpp"
#include "game/gameplay/Teleport.hpp"

namespace {

// Random picks made before PickReachableCell falls back to trying the cells in order.
constexpr std::uint32_t PICK_TRIES = 10;

} // namespace

// Tells whether the flood may enter a cell. The hero's start and both teleport ends are refused,
// so they never become places for items or enemies, and the search does not go on through a
// teleport. The coordinates must lie inside the map, since they index Cells directly.
bool GameplayScreen_pimpl::IsFloodCell(std::uint32_t x, std::uint32_t y) const
{
    if (x == HeroStartX && y == HeroStartY)
        return false;
    if (Cells[y * Width + x].Blocked)
        return false;
    if (Teleport && ((x == Teleport->X1 && y == Teleport->Y1) || (x == Teleport->X2 && y == Teleport->Y2)))
        return false;
    return true;
}

bool GameplayScreen_pimpl::IsFreeItemCell(std::uint32_t x, std::uint32_t y) const
{
    return Cells[y * Width + x].Item == nullptr && IsAwayFromHero(x, y);
}

// Refuses the hero's cell and the one he is heading into, so nothing appears right on him. Before
// the hero exists every cell passes.
bool GameplayScreen_pimpl::IsAwayFromHero(std::uint32_t x, std::uint32_t y) const
{
    if (!Hero)
        return true;
    if (x == Hero->CellX && y == Hero->CellY)
        return false;
    const Direction d = Hero->GetDirection();
    if (d == DIRECTION_NONE)
        return true;
    // The sums are signed and 64 bits wide, so a step down from column 0 gives -1, which equals no
    // cell.
    return static_cast<std::int64_t>(x) != static_cast<std::int64_t>(Hero->CellX) + DirectionDX(d) ||
           static_cast<std::int64_t>(y) != static_cast<std::int64_t>(Hero->CellY) + DirectionDZ(d);
}

// Depth-first flood from the hero's start with an explicit stack. The map, the start and the
// teleport must be set beforehand. The start is marked as visited but not listed.
void GameplayScreen_pimpl::FindReachableCells()
{
    ReachableCells.clear();
    std::vector<bool> visited(Cells.size(), false);
    std::vector<CELL_POS> stack{{HeroStartX, HeroStartY}};
    visited[HeroStartY * Width + HeroStartX] = true;
    constexpr int STEPS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    while (!stack.empty()) {
        const CELL_POS cell = stack.back();
        stack.pop_back();
        for (const auto& step : STEPS) {
            const std::int64_t nx = static_cast<std::int64_t>(cell.X) + step[0];
            const std::int64_t ny = static_cast<std::int64_t>(cell.Y) + step[1];
            // The bounds are checked while the values are signed; cast first, -1 would become a
            // huge index.
            if (!IsInside(nx, ny))
                continue;
            const CELL_POS next{static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)};
            const std::size_t index = static_cast<std::size_t>(next.Y) * Width + next.X;
            if (visited[index] || !IsFloodCell(next.X, next.Y))
                continue;
            // Marked when pushed rather than when popped, so a cell with two visited neighbours is
            // still listed only once.
            visited[index] = true;
            ReachableCells.push_back(next);
            stack.push_back(next);
        }
    }
}

// Tries a few random cells, then takes the first in flood order that passes the test. A crowded
// map thus still yields a cell if one fits. The result is empty when none passes or when
// PickRandomIndex gives no index.
std::optional<CELL_POS> GameplayScreen_pimpl::PickReachableCell(
    std::uint32_t salt, const std::function<bool(std::uint32_t, std::uint32_t)>& test) const
{
    const auto count = static_cast<std::uint32_t>(ReachableCells.size());
    for (std::uint32_t attempt = 0; attempt < PICK_TRIES; ++attempt) {
        const std::optional<std::uint32_t> index = PickRandomIndex(count, salt, attempt);
        if (!index)
            return std::nullopt;
        const CELL_POS cell = ReachableCells[*index];
        if (test(cell.X, cell.Y))
            return cell;
    }
    for (const CELL_POS& cell : ReachableCells) {
        if (test(cell.X, cell.Y))
            return cell;
    }
    return std::nullopt;
}

// Items holds the shared pointer and the cell gets a raw one. The cell should be empty: an item
// already there would lose its link but stay in Items.
ITEM_DATA* GameplayScreen_pimpl::AddItem(std::uint32_t x, std::uint32_t y, std::uint32_t kind)
{
    auto item = std::make_shared<ITEM_DATA>(Scene.get(), x, y, kind, ItemMeshes[kind], ItemMaterials[kind].get());
    Items.push_back(item);
    GetCell(x, y).Item = item.get();
    return item.get();
}

// The kind serves as the salt of the pick. Returns null, and adds nothing, when no cell is free.
ITEM_DATA* GameplayScreen_pimpl::SpawnItem(std::uint32_t kind)
{
    const std::optional<CELL_POS> cell =
        PickReachableCell(kind, [this](std::uint32_t x, std::uint32_t y) { return IsFreeItemCell(x, y); });
    return cell ? AddItem(cell->X, cell->Y, kind) : nullptr;
}

// The test looks only at the hero, so two enemies may start in the same cell. An enemy for which
// no cell is found is left out, so Enemies can be shorter than EnemyNames.
void GameplayScreen_pimpl::SpawnEnemies()
{
    for (std::uint32_t i = 0; i < EnemyNames.size(); ++i) {
        EnemyType* const type = EnemyTypes.MustGet(EnemyNames[i]);
        const std::optional<CELL_POS> cell =
            PickReachableCell(i, [this](std::uint32_t x, std::uint32_t y) { return IsAwayFromHero(x, y); });
        if (!cell)
            continue;
        Enemies.push_back(
            std::make_shared<EnemyUnit>(Scene.get(), cell->X, cell->Y, FindExitDirection(cell->X, cell->Y), type));
    }
}
