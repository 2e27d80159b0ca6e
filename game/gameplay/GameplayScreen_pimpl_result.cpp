/*
 * Copies the level's counters into a result record and works out which level follows, only reading
 * the screen's state.
 */
#include "game/app/GameConstants.hpp"
#include "game/gameplay/GameplayScreen_pimpl.hpp"

LEVEL_RESULT GameplayScreen_pimpl::GetLevelResult() const
{
    LEVEL_RESULT result;
    result.Titleset = TitlesetIndex;
    result.Level = LevelIndex;
    result.Points = PointsCollected;
    result.AdditionalPoints = Score;
    result.Artifact = ArtifactCollected;
    // Truncated toward zero; a clock that went below zero counts as run out.
    result.SecondsLeft = TimeLeft > 0.0f ? static_cast<std::uint32_t>(TimeLeft) : 0;
    result.LivesLeft = Lives;
    return result;
}

std::pair<std::uint32_t, std::uint32_t> GameplayScreen_pimpl::GetNextLevel() const
{
    if (LevelIndex != LevelCount - 1)
        return {TitlesetIndex, LevelIndex + 1};
    // Past a titleset's last level comes level 0 of the next. With 10 levels and 3 titlesets, {0,
    // 9} leads to {1, 0}, and {2, 9} to the invalid pair.
    if (TitlesetIndex != TitlesetCount - 1)
        return {TitlesetIndex + 1, 0};
    return {g_InvalidIndex, g_InvalidIndex};
}
