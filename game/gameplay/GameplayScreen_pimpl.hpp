// The whole state of one running level: the grid, the scene with its sea
// floor, obstacles and debris, the items and the teleport pair, the hero and
// the enemies, the power-up, the camera, the counters and the HUD. The
// gameplay screen creates it and LoadLevel builds the level from the
// titleset, level and map files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"
#include "game/gameplay/AngleSmoother.hpp"
#include "game/gameplay/Direction.hpp"
#include "game/gameplay/EnemyTypeCollection.hpp"
#include "game/gameplay/HUD_DATA.hpp"
#include "game/gameplay/ItemType.hpp"
#include "game/gameplay/VectorSmoother.hpp"

class Entity;
class EnemyUnit;
class HeroUnit;
class Material;
class Scene;
class StateParticleEntity;
class Teleport;
struct ITEM_DATA;
struct OBSTACLE_DEF;

namespace res {
class QMesh;
} // namespace res

namespace sound {
class Sound;
} // namespace sound

// The running power-up is the ItemType of the item that gives it, or this.
constexpr std::uint32_t POWER_UP_NONE = 9;
// Most lives the hero can have.
constexpr std::uint32_t MAX_LIVES = 5;

struct MAP_CELL {
    // Wall or obstacle: units never enter it.
    bool Blocked = false;
    // Owned by Items.
    ITEM_DATA* Item = nullptr;
    // Frame number of the hero's last visit; 0: never.
    std::uint32_t HeroVisit = 0;
};

struct CELL_POS {
    std::uint32_t X;
    std::uint32_t Y;
};

// A scene entity removed when its time runs out.
struct TIMED_EFFECT {
    std::shared_ptr<Entity> Effect;
    // Seconds.
    float TimeLeft;
};

// The level sounds, in the order of LEVEL_SOUND_NAMES.
enum LevelSound : std::uint32_t {
    SOUND_DEFEAT = 0,
    SOUND_DEFEATED = 1,
    SOUND_ITEM = 2,
    SOUND_KOTWICA = 3,
    SOUND_POINT = 4,
    SOUND_TELEPORT = 5,
    SOUND_TIME = 6,
    SOUND_RAKIETA = 7,
    LEVEL_SOUND_COUNT = 8,
};
extern const std::array<const wchar_t*, LEVEL_SOUND_COUNT> LEVEL_SOUND_NAMES;

class GameplayScreen_pimpl {
public:
    // Titleset and level from 0; loads nothing.
    GameplayScreen_pimpl(std::uint32_t titleset, std::uint32_t level);
    // Tears down whatever LoadLevel built, also after it threw.
    ~GameplayScreen_pimpl();
    GameplayScreen_pimpl(const GameplayScreen_pimpl&) = delete;
    GameplayScreen_pimpl& operator=(const GameplayScreen_pimpl&) = delete;

    // Throws common::Error on any fault of the data.
    void LoadLevel();

    MAP_CELL& GetCell(std::uint32_t x, std::uint32_t y) { return Cells[y * Width + x]; }
    // At HERO_BASE_Y, without the ground height.
    common::VEC3 GetCellCenter(std::uint32_t x, std::uint32_t y) const;
    bool IsInside(std::int64_t x, std::int64_t y) const;
    void SetLives(std::uint32_t lives);

    void LoadSounds();
    void ReleaseSounds();
    void PlayWinSound();
    void PlayGameOverSound();
    void ToggleFreeCamera();
    // The camera in the frame step, not while paused or in the free camera:
    // the yaw along the heading and the target following the hero.
    void UpdateCamera(float dt);
    // The free camera's look; nothing while it is off.
    bool OnMouseMove(const common::VEC2& delta);
    // The free camera's flight keys, also while paused.
    void MoveFreeCamera(float dt);

    // Enemy behaviours: the hero is seen in the same row or column within
    // LOS_MAX_DIST cells on either side; walls do not hide it.
    bool HasLineOfSight(CELL_POS hero, CELL_POS enemy) const;
    // Whether a unit on (x, y) may leave it in direction index + 1: the
    // neighbour lies inside the grid and is not blocked.
    bool CanMove(std::uint32_t x, std::uint32_t y, std::uint32_t index) const;
    // The direction in which an enemy that has just entered its cell leaves
    // it, by its type's AI; 0 stops it for good.
    Direction ChooseEnemyDirection(EnemyUnit& enemy);
    Direction AiBounce(const EnemyUnit& enemy) const;
    Direction AiTurnRandom(const EnemyUnit& enemy) const;
    Direction AiWander(const EnemyUnit& enemy) const;
    Direction AiChase(EnemyUnit& enemy);

    // Items and teleports.
    void FindReachableCells();
    bool IsFloodCell(std::uint32_t x, std::uint32_t y) const;
    bool IsFreeItemCell(std::uint32_t x, std::uint32_t y) const;
    bool IsAwayFromHero(std::uint32_t x, std::uint32_t y) const;
    // The cell the random table picks for that salt (kind or enemy number)
    // passing the test, else the first listed one passing it; none when no
    // listed cell passes.
    std::optional<CELL_POS> PickReachableCell(std::uint32_t salt,
                                              const std::function<bool(std::uint32_t, std::uint32_t)>& test) const;
    // Null when no cell is free.
    ITEM_DATA* SpawnItem(std::uint32_t kind);
    // An item of that kind on the cell, linked to it.
    ITEM_DATA* AddItem(std::uint32_t x, std::uint32_t y, std::uint32_t kind);

    // Units.
    void SpawnEnemies();

    // Obstacles and debris.
    void PlaceObstacle(const OBSTACLE_DEF& def, float x, float z);
    void PlaceDebris();

    // Points, power-ups, the fade and the camera.
    void ComputeItemThresholds();
    void UpdatePointsText();
    void MarkHeroVisit(std::uint32_t x, std::uint32_t y);
    void UpdateFadeOverlay();
    void ResetCameraYaw();

    // Item collection, power-ups and the timed effects.
    // The hero takes the item of the cell, which then leaves the level;
    // nothing when the cell has none.
    void CollectItem(std::uint32_t x, std::uint32_t y);
    // After a point: the next listed item, then the artifact, once its threshold is met.
    void SpawnThresholdItem();
    // An indicator of that item-sprite frame where the cell shows on the 2D
    // space; none when the cell lies behind the camera.
    void AddFloatingIndicator(std::uint32_t frame, std::uint32_t x, std::uint32_t y);
    // Ends a running power-up first, so the new one starts with its full time.
    void EnterPowerUp(std::uint32_t powerUp);
    void LeavePowerUp();
    // One blink of the running power-up's overlays.
    void ToggleBubbles();
    // The speed sound's loop, stopped and restarted around a pause, the menu
    // or the hero's death; each does something only while Speed runs, and the
    // restart only while the hero is alive.
    void PauseSpeedSound();
    void ResumeSpeedSound();
    // An absent level sound is not played.
    void PlayLevelSound(LevelSound which);
    // A particle effect from g_ParticleDescs that leaves the scene after 0.9 of
    // its period; a missing name throws the collection's error.
    void SpawnTimedEffect(const std::wstring& name, const common::VEC3& position, float radius);
    // The same at the centre of the cell, yOffset above the ground.
    void SpawnCellEffect(std::uint32_t x, std::uint32_t y, const std::wstring& name, float yOffset, float radius);

    // Movement, contacts and the frame step.
    // Steps 0 Continue, 2 Level lost, 3 Level won, 4 Menu; nothing while the window is inactive.
    std::uint32_t Update(bool active);
    // Arrows, Pause or 'P', Esc and Ctrl+C; always handled.
    bool OnKeyDown(std::uint32_t key);
    // The Down key's release lets it reverse the hero again.
    bool OnKeyUp(std::uint32_t key);
    // At a cell centre: the queued direction when free (consumed), else on
    // when free, else 0; a blocked queued direction stays queued.
    Direction ChooseHeroDirection();
    // Turns the camera's yaw toward the heading; 0 changes nothing.
    void SetHeading(Direction heading);
    // SetHeading, but with DO_NOT_TURN_BACK_CAMERA a reversal keeps the camera.
    void ApplyHeadingRule(Direction direction);
    // The first of +X, -X, +Z, -Z a unit can leave the cell in, or 0.
    Direction FindExitDirection(std::uint32_t x, std::uint32_t y) const;
    void StepHero(float dt);
    // Stops at the hero's death.
    void TestContacts();
    void KillHero();
    void MoveEnemies(float dt);
    void UpdateTimedEffects(float dt);
    void UpdateItemRotation();
    void UpdateFloatingIndicators(float dt);

    // The HUD.
    void LayoutHud();
    // The indicators and the HUD unless the free camera is on, then the pause text while paused.
    void DrawHud();
    void DrawHudTexts();
    void DrawFloatingIndicators();

    std::uint32_t TitlesetIndex;
    std::uint32_t LevelIndex;
    std::wstring LevelLabel;
    std::uint32_t Width = 0xFFFFFFFF;
    std::uint32_t Height = 0xFFFFFFFF;
    // Row after row: index y x Width + x.
    std::vector<MAP_CELL> Cells;
    std::uint32_t HeroStartX = 0;
    std::uint32_t HeroStartY = 0;
    // In the order the search found them; the start cell is not among them.
    std::vector<CELL_POS> ReachableCells;
    std::unique_ptr<::Scene> Scene;
    // Null when the "Speed" state particles are missing.
    std::unique_ptr<StateParticleEntity> SpeedBubbles;
    HUD_DATA Hud;
    // In titleset file order.
    std::vector<std::shared_ptr<OBSTACLE_DEF>> ObstacleDefs;
    // Registered in the scene.
    std::vector<std::shared_ptr<Entity>> ObstacleEntities;
    std::vector<std::shared_ptr<Entity>> ObstacleParticles;
    std::unique_ptr<Material> HeroMaterial;
    // Locked.
    res::QMesh* HeroMesh = nullptr;
    std::unique_ptr<HeroUnit> Hero;
    // Null when the map has none.
    std::unique_ptr<::Teleport> Teleport;
    // By ItemType.
    std::vector<std::shared_ptr<Material>> ItemMaterials;
    // By ItemType, locked.
    std::vector<res::QMesh*> ItemMeshes;
    std::vector<std::shared_ptr<ITEM_DATA>> Items;
    // ItemType values, in level file order.
    std::vector<std::uint32_t> LevelItems;
    std::vector<std::uint32_t> ItemThresholds;
    std::uint32_t NextItemIndex = 0;
    std::unique_ptr<Material> ShieldBubbleMaterial;
    std::unique_ptr<Material> AttackBubbleMaterial;
    // Locked.
    res::QMesh* FrozenMesh = nullptr;
    std::unique_ptr<Material> FrozenMaterial;
    std::uint32_t PowerUpState = POWER_UP_NONE;
    // Seconds.
    float PowerUpTime = 0.0f;
    // Power-up seconds left at which the bubble blinks, falling.
    std::vector<float> BubbleToggleTimes;
    std::uint32_t NextBubbleToggle = 0;
    EnemyTypeCollection EnemyTypes;
    // In level file order.
    std::vector<std::wstring> EnemyNames;
    std::vector<std::shared_ptr<EnemyUnit>> Enemies;
    bool Paused = false;
    bool FreeCamera = false;
    // Game clock at the hero's last appearance.
    float SpawnTime = 0.0f;
    // Locked.
    res::QMesh* BubbleMesh = nullptr;
    // Seconds since the hero died.
    float DeathTime = 0.0f;
    VectorSmoother CameraTarget;
    AngleSmoother CameraYaw;
    Direction Heading = DIRECTION_PLUS_Z;
    float TimeLeft = 0.0f;
    std::uint32_t WholeSecondsLeft = 0;
    std::wstring TimeText;
    // The '.' cells.
    std::uint32_t PointsTotal = 0;
    std::uint32_t PointsCollected = 0;
    // Items and defeated enemies.
    std::uint32_t Score = 0;
    std::wstring PointsText;
    bool ArtifactCollected = false;
    std::uint32_t Lives;
    std::wstring LivesText;
    std::vector<FLOATING_INDICATOR> FloatingIndicators;
    std::vector<TIMED_EFFECT> TimedEffects;
    bool MenuRequested = false;
    // The Down key reversed the hero and is still held.
    bool ReverseLatched = false;
    // Locked; null when missing.
    std::array<sound::Sound*, LEVEL_SOUND_COUNT> Sounds{};

private:
    // One slice of a frame's play: the time limit, the power-up timer, the
    // hero, the contacts, the death timer and the enemies. Returns 2 when the
    // last life is gone, else 0.
    std::uint32_t StepPlay(float dt, float now);
    // Into how many slices a frame's play is cut so that no unit moves further
    // than an item's collection window or the contact radius in one.
    std::uint32_t CountPlaySlices(float dt) const;
    void UpdateTimeLimit(float dt);
    void UpdatePowerUpTimer(float dt);
    // Returns 2 when the last life is gone, else 0.
    std::uint32_t UpdateDeath(float dt, float now);
    // The speed sound stops while the game is paused, the hero is dead, the
    // menu is open or the level is over, and goes on with play.
    void HoldSpeedSound();
    void ReleaseSpeedSound();

    bool m_SpeedSoundHeld = false;

    void LoadItemResources();
    // Gives the obstacle characters.
    std::wstring LoadTitleset();
    void ParseMap(const std::wstring& obstacleCharacters);
    void CreateHero();
    void CreateSpeedBubbles();
};

// The level that exists, or null.
extern GameplayScreen_pimpl* g_CurrentGameplay;
