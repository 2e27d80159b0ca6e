// The game constants: every tuning value of the game, read once at start-up from
// "Constants.cfg" in the game data, where every key is required. Each constant is
// a global named after its key, with each '/' of the key written as '_' (the key
// GUI/Menu/ButtonCY is the global GUI_Menu_ButtonCY). Before LoadConstants the
// strings and lists are empty and the numbers 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/MathTypes.hpp"

// The new-game screen's round titleset hot spots, whatever TitlesetCount is.
constexpr std::size_t TITLESET_BUTTON_COUNT = 6;
// ITEM_SIZE and ITEM_Y hold one value per item kind.
constexpr std::size_t ITEM_KIND_COUNT = 9;

// Reads "Constants.cfg" through g_Vfs; the first missing or malformed key throws.
void LoadConstants();

// File names in the game data (the high-score file: in the all-users folder).
extern std::wstring ClassName;
extern std::wstring ResourceFileName;
extern std::wstring SpritesFileName;
extern std::wstring EnemyTypeDefCollectionFileName;
extern std::wstring ParticleDescCollectionFileName;
extern std::wstring StateParticleDescCollectionFileName;
extern std::wstring HighScoresFileName;

// Counts.
extern std::uint32_t TitlesetCount;
extern std::uint32_t LevelCount;
extern std::uint32_t MaxHighScoreCount;
extern std::uint32_t GROUND_OUTER_RECT_EXTEND_SIZE;
extern std::uint32_t GroundSectorSize;

// Hero, teleports and camera smoothing; lengths in cells, times in seconds.
extern float HERO_SIZE;
extern float HERO_BASE_Y;
extern float HERO_SPEED;
extern float HERO_SUPER_SPEED;
extern float HERO_SHADOW_HALFSIZE;
extern float ORIENTATION_BLEND_TIME;
extern float TELEPORT_BASE_Y;
extern float TELEPORT_SIZE;
extern float TELEPORT_ROTATION_SPEED;
extern float CAMERA_SMOOTH_TIME;
extern float CAMERA_ANGLE_SMOOTH_TIME;
extern float COLLECT_ITEM_PROGRESS;
extern float STANDING_ANIM_SPEED_FACTOR;

// Enemies, lives, items and level start.
extern std::uint32_t AI_3_CHASING_CELL_COUNT;
extern std::uint32_t LOS_MAX_DIST;
extern float COLLISION_RADIUS;
extern std::uint32_t START_LIVE_COUNT;
extern float TIME_FOR_TIME_ITEM;
extern float ITEM_ROT_SPEED;
extern float START_FADE_IN_TIME;
extern std::uint32_t PAUSED_FULLSCREEN_COLOR;  // 0xAARRGGBB
extern std::uint32_t TOGGLE_BUBBLE_TIMES;
extern float TOGGLE_BUBBLE_TIME;

// Floating score texts.
extern float TEXT_ENTITY_TIME;
extern float TEXT_ENTITY_VEL;
extern float TEXT_ENTITY_HALF_CX;
extern float TEXT_ENTITY_HALF_CY;

// Power-up durations in seconds.
extern float ITEM_TIME_SHIELD;
extern float ITEM_TIME_ATTACK;
extern float ITEM_TIME_SPEED;
extern float ITEM_TIME_FREEZE;

// Scores.
extern std::uint32_t POINTS_FOR_EXTRA_POINT;
extern std::uint32_t POINTS_FOR_TIME;
extern std::uint32_t POINTS_FOR_LIFE;
extern std::uint32_t POINTS_FOR_ARTIFACT;
extern std::uint32_t POINTS_FOR_SHIELD;
extern std::uint32_t POINTS_FOR_ATTACK;
extern std::uint32_t POINTS_FOR_SPEED;
extern std::uint32_t POINTS_FOR_FREEZE;

// Item geometry: one value per ItemType (Point, ExtraPoint, Shield, Attack, Speed,
// Time, Artifact, Freeze, Life).
extern std::vector<float> ITEM_SIZE;
extern std::vector<float> ITEM_Y;

// Effects and HUD.
extern float DEATH_BUBBLES_Y;
extern float GROUND_LIGHT_FACTOR;
extern float GROUND_NORMAL_INTENSITY;
extern float HUD_MARGIN;
extern float HUD_SCALING;
extern std::uint32_t HUD_TEXT_COLOR;  // 0xAARRGGBB
extern bool DO_NOT_TURN_BACK_CAMERA;
extern float SPEED_BUBBLES_EMITTER_HALF_SIZE;
extern float SPEED_BUBBLES_EMIT_PERIOD_MIN;
extern float SPEED_BUBBLES_EMIT_PERIOD_MAX;

// Screens. CaretBlinkTime and MaxHighScoreEntryNameLength are required but unused.
extern float SummaryStageTime;
extern float SummaryCountingPercentTime;
extern float CaretBlinkTime;
extern std::uint32_t MaxHighScoreEntryNameLength;
extern std::uint32_t PointsForLife;

// Camera.
extern float CameraAngleX;
extern float CameraDist;
extern float CameraZ_Near;
extern float CameraZ_Far;
extern float CameraFovY;
extern float FreeCameraAngleSpeedX;
extern float FreeCameraAngleSpeedY;
extern float FreeCameraSpeedX;
extern float FreeCameraSpeedZ;
extern float FreeCameraSuperSpeedFactor;
extern bool FreeCameraTurnOffCaustics;
extern bool FreeCameraTurnOffScreenParticles;
extern bool FreeCameraTurnOffFogTexture;

// GUI, common to every screen; layouts in 2D units.
extern float GUI_FrameHalfWidth;
extern float GUI_FrameCornerHalfSize;
extern std::uint32_t GUI_TextColor;  // 0xAARRGGBB
extern std::uint32_t GUI_HighlightTextColor;  // 0xAARRGGBB
extern std::uint32_t GUI_ButtonTextColor;  // 0xAARRGGBB
extern std::uint32_t GUI_InactiveButtonTextColor;  // 0xAARRGGBB

// Main menu.
extern float GUI_Menu_ButtonCY;
extern float GUI_Menu_ButtonSpaceY;
extern float GUI_Menu_ButtonTop;
extern float GUI_Menu_ButtonLeft;
extern float GUI_Menu_ButtonRight;

// New game.
// The first 12 numbers of the list, as 6 points x, y.
extern std::array<common::VEC2, TITLESET_BUTTON_COUNT> GUI_NewGame_TitlesetButtonCenter;
// The first 6 numbers of the list.
extern std::array<float, TITLESET_BUTTON_COUNT> GUI_NewGame_TitlesetButtonRadius;
extern common::RECTF GUI_NewGame_Frame;
extern common::VEC2 GUI_NewGame_ButtonsLeftTop;
extern common::VEC2 GUI_NewGame_ButtonSize;
extern float GUI_NewGame_ButtonSpace;
extern common::VEC2 GUI_NewGame_WorldLeftTop;
extern common::VEC2 GUI_NewGame_TextLeftTop;
extern common::VEC2 GUI_NewGame_ArtifactSize;

// Credits, controls and exit query.
extern common::RECTF GUI_Credits_Frame;
extern float GUI_Credits_ButtonCX;
extern float GUI_Credits_ButtonCY;
extern float GUI_Credits_ButtonBottomMargin;
extern float GUI_Credits_TextMargin;
extern float GUI_Credits_IconSize;
extern common::RECTF GUI_Controls_Frame;
extern float GUI_Controls_ButtonCX;
extern float GUI_Controls_ButtonCY;
extern float GUI_Controls_ButtonBottomMargin;
extern float GUI_Controls_TextMargin;
extern float GUI_Controls_IconSize;
extern common::RECTF GUI_ExitQuery_Frame;
extern float GUI_ExitQuery_ButtonCX;
extern float GUI_ExitQuery_ButtonCY;
extern float GUI_ExitQuery_ButtonBottomMargin;
extern float GUI_ExitQuery_TextMargin;
extern float GUI_ExitQuery_ButtonSpace;

// Settings.
extern common::RECTF GUI_Settings_Frame;
extern float GUI_Settings_SettingLeft;
extern float GUI_Settings_SettingRight;
extern float GUI_Settings_SettingsTop;
extern float GUI_Settings_Button1Left;
extern float GUI_Settings_ButtonCX;
extern float GUI_Settings_TrackbarLeft;
extern float GUI_Settings_TrackbarRight;
extern float GUI_Settings_Button2Left;
extern float GUI_Settings_ValueLeft;
extern float GUI_Settings_SettingCY;
extern float GUI_Settings_BarHalfCX;
extern float GUI_Settings_RadioItemCY;
extern float GUI_Settings_MainButtonsLeft;
extern float GUI_Settings_MainButtonsTop;
extern float GUI_Settings_MainButtonCX;
extern float GUI_Settings_MainButtonCY;
extern float GUI_Settings_MainButtonSpace;
extern float GUI_Settings_IconSize;
extern float GUI_Settings_LabelLeft;

// High scores.
extern common::RECTF GUI_HighScores_Frame;
extern common::VEC2 GUI_HighScores_HeaderCenterTop;
extern float GUI_HighScores_TableTop;
extern float GUI_HighScores_Col1X;
extern float GUI_HighScores_Col2X;
extern float GUI_HighScores_Col3X;
extern float GUI_HighScores_Col4X;
extern float GUI_HighScores_ColCY;
extern common::VEC2 GUI_HighScores_OkPos;
extern common::VEC2 GUI_HighScores_OkSize;
extern float GUI_HighScores_TitlesetButtonsLeft;
extern float GUI_HighScores_TitlesetButtonsTop;
extern float GUI_HighScores_TitlesetButtonCX;
extern float GUI_HighScores_TitlesetButtonCY;
extern float GUI_HighScores_TitlesetButtonSpace;
extern float GUI_HighScores_LevelButtonsLeft;
extern float GUI_HighScores_LevelButtonsTop;
extern float GUI_HighScores_LevelButtonCX;
extern float GUI_HighScores_LevelButtonCY;
extern float GUI_HighScores_LevelButtonSpace;

// Summary.
extern common::RECTF GUI_Summary_Frame;
extern common::VEC2 GUI_Summary_OkPos;
extern common::VEC2 GUI_Summary_OkSize;
extern common::VEC2 GUI_Summary_HeaderCenterTop;
extern float GUI_Summary_TableTop;
extern float GUI_Summary_TableX1;
extern float GUI_Summary_TableX2;
extern float GUI_Summary_TableItemCY;
extern float GUI_Summary_HlineLeft;
extern float GUI_Summary_HlineRight;
extern common::RECTF GUI_Summary_ArtifactRect;

// Profiles. GUI/Profile/FrameMargin is required but unused.
extern float GUI_Profile_FrameMargin;
extern float GUI_Profile_HeaderTop;
extern common::VEC2 GUI_Profile_ControlsLeftTop;
extern float GUI_Profile_EditCY;
extern float GUI_Profile_ControlSpace;
extern float GUI_Profile_ListBottom;
extern common::VEC2 GUI_Profile_ButtonSize;
extern std::uint32_t GUI_Profile_SelectionBkgColor;  // 0xAARRGGBB
extern float GUI_Profile_EditPadding;
extern float GUI_Profile_ListPadding;
extern std::uint32_t GUI_Profile_MaxProfiles;

// Victory.
extern common::RECTF GUI_Victory_Frame;
extern float GUI_Victory_TextMargin;
