// The automated player's mind: from a snapshot of the level it picks the way
// the hero takes at its next cell centre. Every cell gets the earliest time an
// enemy may touch a unit on it (each enemy's possible ways by its behaviour,
// within a horizon); the hero goes for the nearest item it reaches well before
// any enemy and from which it can still get away, else it waits near the items
// on a cell with a way out, else it flees to the cell that stays free the
// longest. When the hero takes nothing for long, it goes for the nearest item
// whatever the enemies do.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/game/gameplay/player/PLAY_SNAPSHOT.hpp"

namespace playertest {

class AutoPlanner {
public:
    // The way to take at the next cell centre, or at once when the hero
    // stands; none when there is nothing to choose.
    Direction Plan(const PLAY_SNAPSHOT& snapshot);
    // The direction whose key has to be pressed now so that the hero takes the
    // planned way, or none when it takes it anyway (or cannot choose before a
    // teleport).
    static Direction KeyToPress(const PLAY_SNAPSHOT& snapshot, Direction planned);

    // Of the last plan, by cell: seconds from now at which an enemy may touch
    // a unit on the cell (infinite beyond the horizon).
    const std::vector<float>& GetDanger() const { return m_Danger; }
    // Of the last plan: the cell it heads for (an item, or an enemy under
    // Attack), or -1 while fleeing.
    std::int64_t GetTargetCell() const { return m_TargetCell; }

    // Seconds of enemy movement looked ahead.
    static constexpr float HORIZON = 10.0f;
    // Seconds kept between the hero leaving a cell and an enemy touching it.
    static constexpr float SLACK = 0.25f;
    // Cells the hero must still reach safely after taking an item; fewer
    // will do when no item offers that many, but not fewer than the least.
    static constexpr std::uint32_t ESCAPE_CELLS = 8;
    static constexpr std::uint32_t MIN_ESCAPE_CELLS = 3;
    // Game seconds without taking an item after which the hero braves the
    // enemies.
    static constexpr float STUCK_SECONDS = 20.0f;

private:
    struct NODE {
        float Time;
        Direction First;
    };

    // Where the hero next chooses its way and when it gets there.
    struct START {
        std::uint32_t Cell;
        float Time;
    };

    void ComputeDanger(const PLAY_SNAPSHOT& s);
    void AddEnemy(const PLAY_SNAPSHOT& s, const SNAPSHOT_ENEMY& enemy);
    START FindStart(const PLAY_SNAPSHOT& s) const;
    // Earliest safe arrival at every cell from the cell at that time; the
    // count of cells reached. Stops once `enough` cells are reached, or gives
    // `enough` at a cell no enemy reaches within the horizon when told.
    std::uint32_t Search(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time, std::vector<NODE>& nodes,
                         std::uint32_t enough, bool untouchedIsEnough) const;
    bool IsSafe(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time) const;
    // The cells the hero still reaches safely after taking an item, up to
    // `need`; `need` when it gets beyond the enemies' horizon.
    std::uint32_t EscapeRoom(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time, std::uint32_t need) const;

    // By cell: the steps to the nearest item, walls only.
    static std::vector<std::uint32_t> StepsToItems(const PLAY_SNAPSHOT& s);

    std::vector<float> m_Danger;
    // The same without the running power-up.
    std::vector<float> m_Unprotected;
    std::int64_t m_TargetCell = -1;
    std::size_t m_ItemCount = 0;
    // Game clock when the count of items last changed.
    float m_LastProgress = 0.0f;
};

} // namespace playertest
