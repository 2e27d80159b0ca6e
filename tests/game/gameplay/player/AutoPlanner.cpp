#include "tests/game/gameplay/player/AutoPlanner.hpp"

#include <algorithm>
#include <limits>
#include <queue>
#include <utility>

namespace playertest {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr std::uint32_t NO_CELL = 0xFFFFFFFF;
constexpr Direction ALL_DIRECTIONS[4] = {DIRECTION_MINUS_X, DIRECTION_PLUS_X, DIRECTION_PLUS_Z, DIRECTION_MINUS_Z};
constexpr std::uint32_t POWER_UP_SHIELD = 2;
constexpr std::uint32_t POWER_UP_ATTACK = 3;
constexpr std::uint32_t POWER_UP_FREEZE = 7;
// Targets checked for a way out, nearest first, before the hero flees.
constexpr std::size_t TARGETS_TRIED = 8;
// An enemy is hunted under Attack when it is reached this many seconds before
// the power-up ends, and counts as nearer than an item by the weight.
constexpr float HUNT_MARGIN = 1.0f;
constexpr float HUNT_WEIGHT = 0.5f;
// An item an enemy may touch within this many seconds is hot.
constexpr float HOT_SECONDS = 1.5f;
// Seconds the last target may be farther than the nearest and still be kept.
constexpr float KEEP_TARGET_SECONDS = 1.0f;

std::uint32_t CellIndex(const PLAY_SNAPSHOT& s, std::uint32_t x, std::uint32_t y)
{
    return y * s.Width + x;
}

// The neighbour that way when it lies inside the grid and is not blocked.
std::uint32_t Step(const PLAY_SNAPSHOT& s, std::uint32_t cell, Direction d)
{
    const std::int64_t x = static_cast<std::int64_t>(cell % s.Width) + DirectionDX(d);
    const std::int64_t y = static_cast<std::int64_t>(cell / s.Width) + DirectionDZ(d);
    if (d == DIRECTION_NONE || x < 0 || y < 0 || x >= s.Width || y >= s.Height)
        return NO_CELL;
    const std::uint32_t next = CellIndex(s, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return s.Blocked[next] != 0 ? NO_CELL : next;
}

bool CanGo(const PLAY_SNAPSHOT& s, std::uint32_t cell, Direction d)
{
    return Step(s, cell, d) != NO_CELL;
}

// Where a hero entering the cell comes out, with the way it then swims; the
// cell itself when it is no teleport.
std::pair<std::uint32_t, Direction> Teleported(const PLAY_SNAPSHOT& s, std::uint32_t cell)
{
    if (s.HasTeleport) {
        const SNAPSHOT_TELEPORT& t = s.Teleport;
        if (cell == CellIndex(s, t.X1, t.Y1))
            return {CellIndex(s, t.X2, t.Y2), t.Exit2};
        if (cell == CellIndex(s, t.X2, t.Y2))
            return {CellIndex(s, t.X1, t.Y1), t.Exit1};
    }
    return {cell, DIRECTION_NONE};
}

struct CHOICES {
    Direction Ways[4];
    std::uint32_t Count = 0;

    void Add(Direction d) { Ways[Count++] = d; }
};

// The ways an enemy of that behaviour may leave a cell it entered going `d`.
CHOICES EnemyChoices(const PLAY_SNAPSHOT& s, std::uint32_t cell, Direction d, std::uint32_t ai)
{
    CHOICES choices;
    const Direction reverse = OppositeDirection(d);
    const auto addFree = [&](bool withReverse) {
        for (const Direction c : ALL_DIRECTIONS)
            if ((withReverse || c != reverse) && CanGo(s, cell, c))
                choices.Add(c);
    };
    switch (ai) {
    case 0:
        choices.Add(CanGo(s, cell, d) ? d : reverse);
        break;
    case 1:
        if (CanGo(s, cell, d))
            choices.Add(d);
        else
            addFree(true);
        break;
    case 2:
        addFree(false);
        if (choices.Count == 0 && CanGo(s, cell, reverse))
            choices.Add(reverse);
        break;
    default:
        // A chaser follows the hero's trail and may turn back towards it.
        addFree(true);
        break;
    }
    return choices;
}

} // namespace

void AutoPlanner::AddEnemy(const PLAY_SNAPSHOT& s, const SNAPSHOT_ENEMY& enemy)
{
    const SNAPSHOT_UNIT& u = enemy.Unit;
    const std::uint32_t here = CellIndex(s, u.CellX, u.CellY);
    m_Danger[here] = 0.0f;
    const std::uint32_t first = Step(s, here, u.Moving);
    if (enemy.AI > 4 || enemy.Speed <= 0.0f || first == NO_CELL)
        return;
    // A unit is touched once the enemy is within the radius of its centre.
    const float reach = s.CollisionRadius / enemy.Speed;
    const float firstTime = (1.0f - u.Progress) / enemy.Speed;
    const auto maxSteps = static_cast<std::uint32_t>((HORIZON - firstTime) * enemy.Speed) + 1;

    // Breadth first over (cell, way of arrival): every step takes the same time.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(s.Width) * s.Height * 4, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> queue;
    const auto push = [&](std::uint32_t cell, Direction d, std::uint32_t steps) {
        const std::size_t key = static_cast<std::size_t>(cell) * 4 + (d - 1);
        if (seen[key] != 0)
            return;
        seen[key] = 1;
        const float t = std::max(0.0f, firstTime + static_cast<float>(steps) / enemy.Speed - reach);
        m_Danger[cell] = std::min(m_Danger[cell], t);
        queue.emplace_back(static_cast<std::uint32_t>(key), steps);
    };
    push(first, u.Moving, 0);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto [key, steps] = queue[head];
        if (steps >= maxSteps)
            continue;
        const std::uint32_t cell = key / 4;
        const auto d = static_cast<Direction>(key % 4 + 1);
        const CHOICES choices = EnemyChoices(s, cell, d, enemy.AI);
        for (std::uint32_t i = 0; i < choices.Count; ++i) {
            const Direction next = choices.Ways[i];
            const std::uint32_t to = Step(s, cell, next);
            if (to != NO_CELL)
                push(to, next, steps + 1);
        }
    }
}

void AutoPlanner::ComputeDanger(const PLAY_SNAPSHOT& s)
{
    m_Danger.assign(static_cast<std::size_t>(s.Width) * s.Height, INF);
    for (const SNAPSHOT_ENEMY& enemy : s.Enemies)
        AddEnemy(s, enemy);
    m_Unprotected = m_Danger;
    // Frozen enemies stand still; while shielded or attacking, a touch does
    // the hero no harm.
    if (s.PowerUpState == POWER_UP_FREEZE)
        for (float& t : m_Danger)
            t += s.PowerUpTime;
    if (s.PowerUpState == POWER_UP_SHIELD || s.PowerUpState == POWER_UP_ATTACK)
        for (float& t : m_Danger)
            t = std::max(t, s.PowerUpTime);
}

bool AutoPlanner::IsSafe(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time) const
{
    return time + 1.0f / s.HeroSpeed + SLACK < m_Danger[cell];
}

AutoPlanner::START AutoPlanner::FindStart(const PLAY_SNAPSHOT& s) const
{
    const SNAPSHOT_UNIT& h = s.Hero;
    const std::uint32_t here = CellIndex(s, h.CellX, h.CellY);
    const std::uint32_t next = Step(s, here, h.Moving);
    if (next == NO_CELL)
        return {here, 0.0f};
    const float step = 1.0f / s.HeroSpeed;
    const float time = (1.0f - h.Progress) * step;
    const auto [out, exit] = Teleported(s, next);
    if (out == next)
        return {next, time};
    const std::uint32_t after = Step(s, out, exit);
    return {after == NO_CELL ? out : after, time + step};
}

std::uint32_t AutoPlanner::Search(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time, std::vector<NODE>& nodes,
                                  std::uint32_t enough, bool untouchedIsEnough) const
{
    const float step = 1.0f / s.HeroSpeed;
    nodes.assign(m_Danger.size(), NODE{INF, DIRECTION_NONE});
    using ENTRY = std::pair<float, std::uint32_t>;
    std::priority_queue<ENTRY, std::vector<ENTRY>, std::greater<ENTRY>> open;
    nodes[cell] = {time, DIRECTION_NONE};
    open.emplace(time, cell);
    std::uint32_t reached = 0;
    while (!open.empty() && reached < enough) {
        const auto [t, c] = open.top();
        open.pop();
        if (t > nodes[c].Time)
            continue;
        ++reached;
        if (untouchedIsEnough && m_Danger[c] == INF)
            return enough;
        for (const Direction d : ALL_DIRECTIONS) {
            const std::uint32_t next = Step(s, c, d);
            if (next == NO_CELL)
                continue;
            const Direction first = c == cell ? d : nodes[c].First;
            const auto [out, exit] = Teleported(s, next);
            std::uint32_t to = next;
            float arrival = t + step;
            if (out != next) {
                // Through the teleport: out on the far cell, then one cell on.
                if (!IsSafe(s, out, arrival))
                    continue;
                to = Step(s, out, exit);
                arrival += step;
                if (to == NO_CELL)
                    continue;
            }
            if (arrival < nodes[to].Time && IsSafe(s, to, arrival)) {
                nodes[to] = {arrival, first};
                open.emplace(arrival, to);
            }
        }
    }
    return reached;
}

std::uint32_t AutoPlanner::EscapeRoom(const PLAY_SNAPSHOT& s, std::uint32_t cell, float time, std::uint32_t need) const
{
    std::vector<NODE> nodes;
    return Search(s, cell, time, nodes, need, true);
}

std::vector<std::uint32_t> AutoPlanner::StepsToItems(const PLAY_SNAPSHOT& s)
{
    std::vector<std::uint32_t> steps(static_cast<std::size_t>(s.Width) * s.Height, NO_CELL);
    std::vector<std::uint32_t> queue;
    for (const SNAPSHOT_ITEM& item : s.Items) {
        const std::uint32_t cell = CellIndex(s, item.CellX, item.CellY);
        if (steps[cell] != 0) {
            steps[cell] = 0;
            queue.push_back(cell);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t cell = queue[head];
        for (const Direction d : ALL_DIRECTIONS) {
            const std::uint32_t next = Step(s, cell, d);
            if (next != NO_CELL && steps[next] == NO_CELL) {
                steps[next] = steps[cell] + 1;
                queue.push_back(next);
            }
        }
    }
    return steps;
}

Direction AutoPlanner::Plan(const PLAY_SNAPSHOT& s)
{
    if (s.Items.size() != m_ItemCount) {
        m_ItemCount = s.Items.size();
        m_LastProgress = s.Now;
    }
    ComputeDanger(s);
    // An item no enemy ever leaves alone is worth a life: the hero comes
    // back shielded.
    if (s.Now - m_LastProgress > STUCK_SECONDS)
        m_Danger.assign(m_Danger.size(), INF);
    const START start = FindStart(s);
    std::vector<NODE> nodes;
    const std::uint32_t region = Search(s, start.Cell, start.Time, nodes, NO_CELL, false);

    std::vector<std::pair<float, std::uint32_t>> targets;
    const auto addTarget = [&](std::uint32_t cell, float weight) {
        if (cell != start.Cell && nodes[cell].Time < INF)
            targets.emplace_back(nodes[cell].Time * weight, cell);
    };
    // While the enemies are harmless, the items they hardly ever leave come
    // first.
    const bool protectedNow = s.PowerUpState == POWER_UP_SHIELD || s.PowerUpState == POWER_UP_ATTACK ||
                              s.PowerUpState == POWER_UP_FREEZE;
    for (const SNAPSHOT_ITEM& item : s.Items) {
        const std::uint32_t cell = CellIndex(s, item.CellX, item.CellY);
        const bool hot = protectedNow && m_Unprotected[cell] < HOT_SECONDS &&
                         nodes[cell].Time + HUNT_MARGIN < s.PowerUpTime;
        addTarget(cell, hot ? HUNT_WEIGHT : 1.0f);
    }
    // Under Attack the enemies within reach are worth more than items.
    if (s.PowerUpState == POWER_UP_ATTACK)
        for (const SNAPSHOT_ENEMY& enemy : s.Enemies) {
            const std::uint32_t cell = CellIndex(s, enemy.Unit.CellX, enemy.Unit.CellY);
            if (nodes[cell].Time + HUNT_MARGIN < s.PowerUpTime)
                addTarget(cell, HUNT_WEIGHT);
        }
    std::sort(targets.begin(), targets.end());

    // The nearest target with a way out after it, else the one with the
    // widest way out when that is not a dead end. The last target is kept
    // while it is not much farther, so that the hero does not dither.
    const std::uint32_t need = std::min(ESCAPE_CELLS, std::max<std::uint32_t>(region / 2, 2));
    std::uint32_t widest = MIN_ESCAPE_CELLS - 1;
    std::int64_t chosen = -1;
    float chosenTime = INF;
    for (std::size_t i = 0; i < targets.size() && i < TARGETS_TRIED; ++i) {
        const auto [time, cell] = targets[i];
        const std::uint32_t room = EscapeRoom(s, cell, nodes[cell].Time, need);
        if (room > widest) {
            widest = room;
            chosen = cell;
            chosenTime = time;
        }
        if (room >= need)
            break;
    }
    if (chosen >= 0 && m_TargetCell >= 0 && m_TargetCell != chosen) {
        const auto kept = std::find_if(targets.begin(), targets.end(),
                                       [this](const auto& t) { return t.second == m_TargetCell; });
        if (kept != targets.end() && kept->first <= chosenTime + KEEP_TARGET_SECONDS &&
            EscapeRoom(s, kept->second, nodes[kept->second].Time, need) >= std::min(widest, need))
            chosen = m_TargetCell;
    }
    m_TargetCell = chosen;
    if (chosen >= 0)
        return nodes[static_cast<std::size_t>(chosen)].First;

    // No item is safe now: wait near the items, on a safe cell with a way
    // out, for the enemies to move on.
    const std::vector<std::uint32_t> itemSteps = StepsToItems(s);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> waits;
    for (std::uint32_t cell = 0; cell < nodes.size(); ++cell)
        if (cell != start.Cell && nodes[cell].Time < INF)
            waits.emplace_back(itemSteps[cell], cell);
    std::sort(waits.begin(), waits.end());
    for (std::size_t i = 0; i < waits.size() && i < TARGETS_TRIED; ++i) {
        const std::uint32_t cell = waits[i].second;
        if (EscapeRoom(s, cell, nodes[cell].Time, need) >= need)
            return nodes[cell].First;
    }

    // Fleeing: towards the reachable cell an enemy may touch the latest.
    float bestMargin = -INF;
    Direction best = DIRECTION_NONE;
    for (std::uint32_t cell = 0; cell < nodes.size(); ++cell) {
        if (cell == start.Cell || nodes[cell].Time == INF)
            continue;
        const float margin = std::min(m_Danger[cell], HORIZON * 2.0f) - nodes[cell].Time;
        if (margin > bestMargin) {
            bestMargin = margin;
            best = nodes[cell].First;
        }
    }
    if (best != DIRECTION_NONE)
        return best;
    // Nothing is safe: the neighbour an enemy reaches the latest.
    for (const Direction d : ALL_DIRECTIONS) {
        const std::uint32_t next = Step(s, start.Cell, d);
        if (next != NO_CELL && m_Danger[next] > bestMargin) {
            bestMargin = m_Danger[next];
            best = d;
        }
    }
    return best;
}

Direction AutoPlanner::KeyToPress(const PLAY_SNAPSHOT& s, Direction planned)
{
    if (planned == DIRECTION_NONE)
        return DIRECTION_NONE;
    const SNAPSHOT_UNIT& h = s.Hero;
    const std::uint32_t here = CellIndex(s, h.CellX, h.CellY);
    const std::uint32_t next = Step(s, here, h.Moving);
    if (next == NO_CELL)
        return planned;
    if (Teleported(s, next).first != next)
        return DIRECTION_NONE;
    // What the hero does at the next centre on its own: the queued way when
    // free, else straight on.
    Direction taken = DIRECTION_NONE;
    if (CanGo(s, next, s.HeroWanted))
        taken = s.HeroWanted;
    else if (CanGo(s, next, h.Moving))
        taken = h.Moving;
    return taken == planned ? DIRECTION_NONE : planned;
}

} // namespace playertest
