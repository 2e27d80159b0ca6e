// Taking items: what each kind gives, the items that appear as the points
// are collected, and the indicators rising from where an item was taken.
#include "game/gameplay/GameplayScreen_pimpl.hpp"

#include <array>

#include "Common/MathMatrix.hpp"
#include "game/app/GameConstants.hpp"
#include "game/engine/Camera.hpp"
#include "game/engine/Scene.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/ITEM_DATA.hpp"

namespace {

// Marks a kind that raises no sprite; frame 0 is a real sprite, so zero could not serve for this.
constexpr std::uint32_t NO_INDICATOR = 0xFFFFFFFF;
// The count is not a playable sound, so CollectItem tests for it before PlayLevelSound would use
// it as an index into Sounds.
constexpr LevelSound NO_SOUND = LEVEL_SOUND_COUNT;

struct COLLECT_EFFECT {
    // Frame of the item sprites.
    std::uint32_t Indicator;
    LevelSound Sound;
    // Name under which SpawnTimedEffect looks up the particle description.
    const wchar_t* Effect;
    float Radius;
};

// By ItemType.
constexpr std::array<COLLECT_EFFECT, ITEM_KIND_COUNT> COLLECT_EFFECTS = {{
    {0, SOUND_POINT, L"CollectPoint", 2.0f},
    {1, SOUND_ITEM, L"CollectExtraPoint", 2.0f},
    {NO_INDICATOR, SOUND_ITEM, L"CollectShield", 2.0f},
    {NO_INDICATOR, SOUND_KOTWICA, L"CollectAttack", 2.0f},
    {2, SOUND_ITEM, L"CollectSpeed", 2.0f},
    {3, SOUND_ITEM, L"CollectTime", 3.0f},
    {NO_INDICATOR, SOUND_ITEM, L"CollectArtifact", 3.0f},
    {NO_INDICATOR, SOUND_ITEM, L"CollectFreeze", 2.0f},
    {4, NO_SOUND, L"CollectLife", 2.0f},
}};

// Score of the kinds other than the point.
std::uint32_t GetItemScore(std::uint32_t kind)
{
    // The point is absent here because it raises PointsCollected instead of Score; it would fall
    // to the default and give 0.
    switch (kind) {
    case ITEM_EXTRA_POINT:
        return POINTS_FOR_EXTRA_POINT;
    case ITEM_SHIELD:
        return POINTS_FOR_SHIELD;
    case ITEM_ATTACK:
        return POINTS_FOR_ATTACK;
    case ITEM_SPEED:
        return POINTS_FOR_SPEED;
    case ITEM_TIME:
        return POINTS_FOR_TIME;
    case ITEM_ARTIFACT:
        return POINTS_FOR_ARTIFACT;
    case ITEM_FREEZE:
        return POINTS_FOR_FREEZE;
    case ITEM_LIFE:
        return POINTS_FOR_LIFE;
    default:
        return 0;
    }
}

} // namespace

// Applies what the item gives while the cell still holds it and removes it from the cell and from
// Items at the end. An empty cell is left alone.
void GameplayScreen_pimpl::CollectItem(std::uint32_t x, std::uint32_t y)
{
    MAP_CELL& cell = GetCell(x, y);
    if (cell.Item == nullptr)
        return;
    const std::uint32_t kind = cell.Item->Kind;
    const COLLECT_EFFECT& effect = COLLECT_EFFECTS[kind];
    const float yOffset = kind == ITEM_ARTIFACT ? DEATH_BUBBLES_Y : ITEM_Y[kind];
    if (kind == ITEM_POINT) {
        // The count must rise before SpawnThresholdItem compares it with the next threshold. It
        // also decides the win in Update, which ends the level once it equals PointsTotal.
        ++PointsCollected;
        UpdatePointsText();
        AddFloatingIndicator(effect.Indicator, x, y);
        SpawnCellEffect(x, y, effect.Effect, yOffset, effect.Radius);
        PlayLevelSound(effect.Sound);
        // The taken point still occupies its cell here, so IsFreeItemCell keeps the new item off
        // it; otherwise the clearing below would unlink the new item.
        SpawnThresholdItem();
    } else {
        Score += GetItemScore(kind);
        if (kind == ITEM_LIFE)
            SetLives(Lives + 1);
        if (effect.Indicator != NO_INDICATOR)
            AddFloatingIndicator(effect.Indicator, x, y);
        if (effect.Sound != NO_SOUND)
            PlayLevelSound(effect.Sound);
        SpawnCellEffect(x, y, effect.Effect, yOffset, effect.Radius);
        switch (kind) {
        case ITEM_SHIELD:
        case ITEM_ATTACK:
        case ITEM_SPEED:
        case ITEM_FREEZE:
            // Taking the same kind again restarts its time from the full value; the remainder is
            // not added.
            LeavePowerUp();
            EnterPowerUp(kind);
            break;
        case ITEM_TIME:
            // Nothing without a limit, after it ran out or in its last second.
            if (WholeSecondsLeft != 0)
                TimeLeft += TIME_FOR_TIME_ITEM;
            break;
        case ITEM_ARTIFACT:
            ArtifactCollected = true;
            break;
        default:
            break;
        }
    }
    // Items holds the shared pointer and the cell only a raw one, so the cell is cleared before
    // the erase can destroy the item. The address is kept to find the entry.
    ITEM_DATA* const taken = cell.Item;
    cell.Item = nullptr;
    std::erase_if(Items, [taken](const std::shared_ptr<ITEM_DATA>& item) { return item.get() == taken; });
}

// Runs after each single point, which is why a test for equality is enough. The thresholds must
// rise strictly: with {10, 20} the 10th point spawns the first item and the 20th the second.
void GameplayScreen_pimpl::SpawnThresholdItem()
{
    if (NextItemIndex >= ItemThresholds.size() || PointsCollected != ItemThresholds[NextItemIndex])
        return;
    // Thresholds beyond the level's own item list yield an artifact.
    SpawnItem(NextItemIndex < LevelItems.size() ? LevelItems[NextItemIndex] : ITEM_ARTIFACT);
    // The index moves on even if SpawnItem found no free cell, so that item is not tried again.
    ++NextItemIndex;
}

// Projects a point one unit above the cell's centre onto the 2D canvas. This happens once, when
// the item is taken, so the stored position does not follow later camera moves.
void GameplayScreen_pimpl::AddFloatingIndicator(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    const float wx = static_cast<float>(x) + 0.5f;
    const float wz = static_cast<float>(y) + 0.5f;
    const common::VEC3 point{wx, Scene->GetGroundHeight(wx, wz) + 1.0f, wz};
    Camera& camera = Scene->Rig.GetCamera();
    const common::VEC3 view = common::TransformPoint(point, camera.GetViewMatrix());
    // A point level with or behind the eye has no usable projection: under perspective the
    // division by w would fail or mirror it.
    if (view.z <= 0.0f)
        return;
    const common::VEC4 clip = common::TransformVec4(view, camera.GetProjectionMatrix());
    FLOATING_INDICATOR indicator;
    indicator.Frame = frame;
    // Clip coordinates run from -1 to 1, so x/w = 0.5 lands at 0.75 of the width. Y is flipped
    // because the canvas grows downwards: y/w = 0.5 lands at 0.25 of the height.
    indicator.X = frame::Get2DWidth() * (0.5f + 0.5f * clip.x / clip.w);
    indicator.Y = frame::Get2DHeight() * (0.5f - 0.5f * clip.y / clip.w);
    FloatingIndicators.push_back(indicator);
}
