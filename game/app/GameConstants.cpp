/*
 * Defines the game's tunable numbers, texts, colours and layout values as globals and fills them
 * from one configuration file. LoadConstants parses the whole file into a local Config, copies
 * each key into its global through the typed readers or the list helpers, and ends with a range
 * check on the values that have limits. The globals start as zero, false or empty, so code that
 * uses them has to run after a successful load. An exception can leave them partly replaced:
 * globals read before the failing key hold new values, later ones their former values.
 */
#include "game/app/GameConstants.hpp"

#include "Common/Config.hpp"
#include "Common/Error.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/app/ConfigReaders.hpp"
#include "game/vfs/VfsOperations.hpp"

// These texts are stored just as the configuration gives them. Loading the constants does not open
// the files named here, so a wrong name passes LoadConstants and can only show where the file is
// used.
std::wstring ClassName;
std::wstring ResourceFileName;
std::wstring SpritesFileName;
std::wstring EnemyTypeDefCollectionFileName;
std::wstring ParticleDescCollectionFileName;
std::wstring StateParticleDescCollectionFileName;
std::wstring HighScoresFileName;

// Whole numbers of 32 bits, written in the file as decimal digits; a text that does not convert
// stops the load with an error that names the key.
std::uint32_t TitlesetCount;
std::uint32_t LevelCount;
std::uint32_t MaxHighScoreCount;
std::uint32_t GROUND_OUTER_RECT_EXTEND_SIZE;
std::uint32_t GroundSectorSize;

// The code gives these floats no unit and, apart from the ones CheckConstants names, no range:
// whatever number the parser accepts is stored.
float HERO_SIZE;
float HERO_BASE_Y;
float HERO_SPEED;
float HERO_SUPER_SPEED;
float HERO_SHADOW_HALFSIZE;
float ORIENTATION_BLEND_TIME;
float TELEPORT_BASE_Y;
float TELEPORT_SIZE;
float TELEPORT_ROTATION_SPEED;
// Must be above 0, since it is used as a divisor; CheckConstants stops the load otherwise.
float CAMERA_SMOOTH_TIME;
float CAMERA_ANGLE_SMOOTH_TIME;
// Must lie strictly between 0 and 1: 0.5 passes, while 0 and 1 themselves are refused.
float COLLECT_ITEM_PROGRESS;
float STANDING_ANIM_SPEED_FACTOR;

std::uint32_t AI_3_CHASING_CELL_COUNT;
std::uint32_t LOS_MAX_DIST;
float COLLISION_RADIUS;
// Must be from 1 to 5; a value of 0 or 6 ends the load with an error.
std::uint32_t START_LIVE_COUNT;
float TIME_FOR_TIME_ITEM;
float ITEM_ROT_SPEED;
// One of the divisors that CheckConstants requires to be above 0.
float START_FADE_IN_TIME;
// A colour packed as 0xAARRGGBB: 0x80FF0000 has alpha 0x80, full red, and no green or blue.
std::uint32_t PAUSED_FULLSCREEN_COLOR;
std::uint32_t TOGGLE_BUBBLE_TIMES;
float TOGGLE_BUBBLE_TIME;

// Must be above 0, as CheckConstants enforces; the velocity and half sizes after it are stored
// without a range check.
float TEXT_ENTITY_TIME;
float TEXT_ENTITY_VEL;
float TEXT_ENTITY_HALF_CX;
float TEXT_ENTITY_HALF_CY;

float ITEM_TIME_SHIELD;
float ITEM_TIME_ATTACK;
float ITEM_TIME_SPEED;
float ITEM_TIME_FREEZE;

std::uint32_t POINTS_FOR_EXTRA_POINT;
std::uint32_t POINTS_FOR_TIME;
std::uint32_t POINTS_FOR_LIFE;
std::uint32_t POINTS_FOR_ARTIFACT;
std::uint32_t POINTS_FOR_SHIELD;
std::uint32_t POINTS_FOR_ATTACK;
std::uint32_t POINTS_FOR_SPEED;
std::uint32_t POINTS_FOR_FREEZE;

// Both lists hold exactly ITEM_KIND_COUNT entries after a successful load, and the same index in
// both belongs to the same item kind. Before the first load they are empty, so indexing them then
// would read outside the vector.
std::vector<float> ITEM_SIZE;
std::vector<float> ITEM_Y;

float DEATH_BUBBLES_Y;
float GROUND_LIGHT_FACTOR;
float GROUND_NORMAL_INTENSITY;
float HUD_MARGIN;
float HUD_SCALING;
std::uint32_t HUD_TEXT_COLOR;
bool DO_NOT_TURN_BACK_CAMERA;
float SPEED_BUBBLES_EMITTER_HALF_SIZE;
float SPEED_BUBBLES_EMIT_PERIOD_MIN;
float SPEED_BUBBLES_EMIT_PERIOD_MAX;

// This time and the next one must both be above 0; CheckConstants tests them by name.
float SummaryStageTime;
float SummaryCountingPercentTime;
float CaretBlinkTime;
std::uint32_t MaxHighScoreEntryNameLength;
// Separate from POINTS_FOR_LIFE, in spite of the similar name: each has its own key, and changing
// one in the file leaves the other as it is.
std::uint32_t PointsForLife;

float CameraAngleX;
float CameraDist;
float CameraZ_Near;
float CameraZ_Far;
float CameraFovY;
float FreeCameraAngleSpeedX;
float FreeCameraAngleSpeedY;
float FreeCameraSpeedX;
float FreeCameraSpeedZ;
float FreeCameraSuperSpeedFactor;
bool FreeCameraTurnOffCaustics;
bool FreeCameraTurnOffScreenParticles;
bool FreeCameraTurnOffFogTexture;

// From here on the names mirror the paths in the file, with an underscore where the key has a
// slash: GUI_Menu_ButtonCY is read from "GUI/Menu/ButtonCY". Only the pairs written out in
// LoadConstants tie the two together, so renaming a key or a variable means changing its line
// there too.
float GUI_FrameHalfWidth;
float GUI_FrameCornerHalfSize;
std::uint32_t GUI_TextColor;
std::uint32_t GUI_HighlightTextColor;
std::uint32_t GUI_ButtonTextColor;
std::uint32_t GUI_InactiveButtonTextColor;

float GUI_Menu_ButtonCY;
float GUI_Menu_ButtonSpaceY;
float GUI_Menu_ButtonTop;
float GUI_Menu_ButtonLeft;
float GUI_Menu_ButtonRight;

// Center and radius of a button share one index. The arrays have a fixed size, so
// TITLESET_BUTTON_COUNT also decides how many numbers the two lists in the file must supply at
// least: twice the count for the centers, once the count for the radii.
std::array<common::VEC2, TITLESET_BUTTON_COUNT> GUI_NewGame_TitlesetButtonCenter;
std::array<float, TITLESET_BUTTON_COUNT> GUI_NewGame_TitlesetButtonRadius;
// A rectangle is given by its edges in the order left, top, right, bottom, not by a corner and a
// size: "10,20,110,70" is 100 wide and 50 high.
common::RECTF GUI_NewGame_Frame;
// A pair is written as x, then y, in one text, unlike values such as GUI_Credits_ButtonCX and
// GUI_Credits_ButtonCY, which have a key for each number.
common::VEC2 GUI_NewGame_ButtonsLeftTop;
common::VEC2 GUI_NewGame_ButtonSize;
float GUI_NewGame_ButtonSpace;
common::VEC2 GUI_NewGame_WorldLeftTop;
common::VEC2 GUI_NewGame_TextLeftTop;
common::VEC2 GUI_NewGame_ArtifactSize;

// The Credits, Controls and ExitQuery groups repeat the same names, but nothing is shared between
// them: a new margin or button size for one has to be entered for the others as well if they are
// to match.
common::RECTF GUI_Credits_Frame;
float GUI_Credits_ButtonCX;
float GUI_Credits_ButtonCY;
float GUI_Credits_ButtonBottomMargin;
float GUI_Credits_TextMargin;
float GUI_Credits_IconSize;
common::RECTF GUI_Controls_Frame;
float GUI_Controls_ButtonCX;
float GUI_Controls_ButtonCY;
float GUI_Controls_ButtonBottomMargin;
float GUI_Controls_TextMargin;
float GUI_Controls_IconSize;
common::RECTF GUI_ExitQuery_Frame;
float GUI_ExitQuery_ButtonCX;
float GUI_ExitQuery_ButtonCY;
float GUI_ExitQuery_ButtonBottomMargin;
float GUI_ExitQuery_TextMargin;
float GUI_ExitQuery_ButtonSpace;

// Left and right edges, widths and heights are independent numbers here; the load does not compare
// them with each other or with the frame.
common::RECTF GUI_Settings_Frame;
float GUI_Settings_SettingLeft;
float GUI_Settings_SettingRight;
float GUI_Settings_SettingsTop;
float GUI_Settings_Button1Left;
float GUI_Settings_ButtonCX;
float GUI_Settings_TrackbarLeft;
float GUI_Settings_TrackbarRight;
float GUI_Settings_Button2Left;
float GUI_Settings_ValueLeft;
float GUI_Settings_SettingCY;
float GUI_Settings_BarHalfCX;
float GUI_Settings_RadioItemCY;
float GUI_Settings_MainButtonsLeft;
float GUI_Settings_MainButtonsTop;
float GUI_Settings_MainButtonCX;
float GUI_Settings_MainButtonCY;
float GUI_Settings_MainButtonSpace;
float GUI_Settings_IconSize;
float GUI_Settings_LabelLeft;

// The titleset buttons and the level buttons each have their own origin, size and spacing, so
// either group can be moved without touching the other.
common::RECTF GUI_HighScores_Frame;
common::VEC2 GUI_HighScores_HeaderCenterTop;
float GUI_HighScores_TableTop;
float GUI_HighScores_Col1X;
float GUI_HighScores_Col2X;
float GUI_HighScores_Col3X;
float GUI_HighScores_Col4X;
float GUI_HighScores_ColCY;
common::VEC2 GUI_HighScores_OkPos;
common::VEC2 GUI_HighScores_OkSize;
float GUI_HighScores_TitlesetButtonsLeft;
float GUI_HighScores_TitlesetButtonsTop;
float GUI_HighScores_TitlesetButtonCX;
float GUI_HighScores_TitlesetButtonCY;
float GUI_HighScores_TitlesetButtonSpace;
float GUI_HighScores_LevelButtonsLeft;
float GUI_HighScores_LevelButtonsTop;
float GUI_HighScores_LevelButtonCX;
float GUI_HighScores_LevelButtonCY;
float GUI_HighScores_LevelButtonSpace;

common::RECTF GUI_Summary_Frame;
common::VEC2 GUI_Summary_OkPos;
common::VEC2 GUI_Summary_OkSize;
common::VEC2 GUI_Summary_HeaderCenterTop;
float GUI_Summary_TableTop;
float GUI_Summary_TableX1;
float GUI_Summary_TableX2;
float GUI_Summary_TableItemCY;
float GUI_Summary_HlineLeft;
float GUI_Summary_HlineRight;
common::RECTF GUI_Summary_ArtifactRect;

float GUI_Profile_FrameMargin;
float GUI_Profile_HeaderTop;
common::VEC2 GUI_Profile_ControlsLeftTop;
float GUI_Profile_EditCY;
float GUI_Profile_ControlSpace;
float GUI_Profile_ListBottom;
common::VEC2 GUI_Profile_ButtonSize;
// Packed as 0xAARRGGBB like the other colours, and read with ReadConfigColor although it sits
// among floats.
std::uint32_t GUI_Profile_SelectionBkgColor;
float GUI_Profile_EditPadding;
float GUI_Profile_ListPadding;
std::uint32_t GUI_Profile_MaxProfiles;

common::RECTF GUI_Victory_Frame;
float GUI_Victory_TextMargin;

namespace {

// Names this code as the source in the errors thrown below. Errors from the ReadConfig functions
// do not carry it, since those identify the key instead.
const wchar_t* const SOURCE = L"GameConstants";
// A name inside the virtual file system, looked up through g_Vfs; the log line and the read share
// it, so the log names the file that is really asked for.
const wchar_t* const CONSTANTS_FILE_NAME = L"Constants.cfg";

// Gives access to the texts of a list item without copying them. The reference points into the
// configuration, so it must not be kept after the Config is gone; the callers here convert the
// texts to floats before they return.
const std::vector<std::wstring>& MustGetList(const common::Config& constants, const std::wstring& key)
{
    // The pointer form of dynamic_cast gives null when the item exists but is of another kind,
    // such as a single value, and that case gets its own message. A key that is absent is left to
    // MustFindItem.
    const auto* list = dynamic_cast<const common::List*>(&constants.MustFindItem(key));
    if (list == nullptr)
        throw common::Error(L"Configuration item is not a list: " + key, SOURCE, __LINE__);
    return list->GetValues();
}

// The first count numbers of a list; the list may hold more.
std::vector<float> ReadFloatList(const common::Config& constants, const std::wstring& key, std::size_t count)
{
    const std::vector<std::wstring>& texts = MustGetList(constants, key);
    // Checked before any conversion, so the loop below can index up to count - 1. With a count of
    // 4, a list of 3 texts is refused, and a list of 6 passes with its last two never converted.
    if (texts.size() < count)
        throw common::Error(L"Too few elements in list: " + key + L" (at least " +
                                common::UIntToText(static_cast<std::uint32_t>(count)) + L" expected).",
                            SOURCE, __LINE__);
    std::vector<float> values;
    // A text that is not a number throws from here; the values gathered so far are local and are
    // dropped with the exception.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(ParseFloatElement(texts[i]));
    return values;
}

// Loads the two per-item lists together, because they are indexed alike. Unlike ReadFloatList it
// wants the exact length, so a list with an extra entry is an error here, and adding an item kind
// means extending both lists in the file.
void ReadItemLists(const common::Config& constants)
{
    const std::vector<std::wstring>& sizes = MustGetList(constants, L"ITEM_SIZE");
    const std::vector<std::wstring>& heights = MustGetList(constants, L"ITEM_Y");
    // Both lengths are tested before the loop, which uses one index for the two lists.
    if (sizes.size() != ITEM_KIND_COUNT)
        throw common::Error(L"Invalid ITEM_SIZE array length.", SOURCE, __LINE__);
    if (heights.size() != ITEM_KIND_COUNT)
        throw common::Error(L"Invalid ITEM_Y array length.", SOURCE, __LINE__);
    // Built aside, so that a second load does not append to the first.
    std::vector<float> itemSize, itemY;
    for (std::size_t i = 0; i < ITEM_KIND_COUNT; ++i) {
        itemSize.push_back(ParseFloatElement(sizes[i]));
        itemY.push_back(ParseFloatElement(heights[i]));
    }
    // Reached only when every element of both lists has converted. A bad number in either one
    // therefore leaves both globals with their former contents, and they cannot end up from
    // different loads.
    ITEM_SIZE = std::move(itemSize);
    ITEM_Y = std::move(itemY);
}

// The file holds one flat list of numbers, x and y in turn, which is folded into one point per
// button.
void ReadTitlesetButtonCenters(const common::Config& constants)
{
    const std::vector<float> numbers =
        ReadFloatList(constants, L"GUI/NewGame/TitlesetButtonCenter", 2 * TITLESET_BUTTON_COUNT);
    // Button i takes the numbers at 2 * i and 2 * i + 1: button 0 uses 0 and 1, button 1 uses 2
    // and 3. For a list that starts 100, 50, 200, 60, button 1 is centered at x 200, y 60.
    for (std::size_t i = 0; i < TITLESET_BUTTON_COUNT; ++i)
        GUI_NewGame_TitlesetButtonCenter[i] = common::VEC2{numbers[2 * i], numbers[2 * i + 1]};
}

void ReadTitlesetButtonRadii(const common::Config& constants)
{
    // One number per button. The list is converted in full before the loop writes to the array, so
    // a bad element leaves all radii unchanged.
    const std::vector<float> numbers =
        ReadFloatList(constants, L"GUI/NewGame/TitlesetButtonRadius", TITLESET_BUTTON_COUNT);
    for (std::size_t i = 0; i < TITLESET_BUTTON_COUNT; ++i)
        GUI_NewGame_TitlesetButtonRadius[i] = numbers[i];
}

// Values the game divides by, counts it keeps within bounds: a bad one would
// only show as a crash or a frozen screen much later.
void CheckConstants()
{
    // The value is unsigned, so the lower test can only catch 0.
    if (START_LIVE_COUNT < 1 || START_LIVE_COUNT > 5)
        throw common::Error(L"Invalid constant START_LIVE_COUNT: must be from 1 to 5.", SOURCE, __LINE__);
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false,
    // whereas a test for "at most 0 or at least 1" would let it through.
    if (!(COLLECT_ITEM_PROGRESS > 0.0f && COLLECT_ITEM_PROGRESS < 1.0f))
        throw common::Error(L"Invalid constant COLLECT_ITEM_PROGRESS: must be above 0 and below 1.", SOURCE, __LINE__);
    // The table copies the values at the moment it is built, which is why the check has to run
    // after all of them have been read. Another constant that must be above 0 needs only one more
    // row; the key in the row is the name shown in the error.
    const struct {
        const wchar_t* Key;
        float Value;
    } divisors[] = {{L"CAMERA_SMOOTH_TIME", CAMERA_SMOOTH_TIME},
                    {L"START_FADE_IN_TIME", START_FADE_IN_TIME},
                    {L"TEXT_ENTITY_TIME", TEXT_ENTITY_TIME},
                    {L"SummaryStageTime", SummaryStageTime},
                    {L"SummaryCountingPercentTime", SummaryCountingPercentTime}};
    for (const auto& divisor : divisors) {
        // The negation refuses 0, negative numbers and NaN alike. The first bad row throws, so
        // several wrong values are reported one load at a time.
        if (!(divisor.Value > 0.0f))
            throw common::Error(std::wstring(L"Invalid constant ") + divisor.Key + L": must be above 0.", SOURCE,
                                __LINE__);
    }
}

} // namespace

// Reads every constant anew from the file, and can be called again to pick up changes, since each
// read replaces the old value. It needs g_Vfs ready to deliver the file, while the logger may be
// absent. Errors are not caught here: a missing key, a text that does not convert or a value out
// of range reaches the caller as an exception.
void LoadConstants()
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_LOADING, std::wstring(L"Loading constants from file: ") + CONSTANTS_FILE_NAME);
    common::Config constants;
    // The whole text is fetched and parsed before the first global is written, so an exception
    // from either step leaves all constants as they were.
    constants.ReadFromString(VFS_ReadWholeFile(g_Vfs, CONSTANTS_FILE_NAME));

    // Every key from here on is required; there are no defaults for a missing one. The reads do
    // not depend on each other, so their order decides only which error comes up first and how
    // many globals have already changed by then.
    ReadConfigString(constants, L"ClassName", ClassName);
    ReadConfigString(constants, L"ResourceFileName", ResourceFileName);
    ReadConfigString(constants, L"SpritesFileName", SpritesFileName);
    ReadConfigString(constants, L"EnemyTypeDefCollectionFileName", EnemyTypeDefCollectionFileName);
    ReadConfigString(constants, L"ParticleDescCollectionFileName", ParticleDescCollectionFileName);
    ReadConfigString(constants, L"StateParticleDescCollectionFileName", StateParticleDescCollectionFileName);
    ReadConfigString(constants, L"HighScoresFileName", HighScoresFileName);
    // The variable's type picks the reader: std::uint32_t for a count goes through
    // ReadConfigUnsigned. Colours have the same type but need ReadConfigColor, so the compiler
    // would not notice a mix-up of the two.
    ReadConfigUnsigned(constants, L"TitlesetCount", TitlesetCount);
    ReadConfigUnsigned(constants, L"LevelCount", LevelCount);
    ReadConfigUnsigned(constants, L"MaxHighScoreCount", MaxHighScoreCount);
    ReadConfigUnsigned(constants, L"GROUND_OUTER_RECT_EXTEND_SIZE", GROUND_OUTER_RECT_EXTEND_SIZE);
    ReadConfigUnsigned(constants, L"GroundSectorSize", GroundSectorSize);
    ReadConfigFloat(constants, L"HERO_SIZE", HERO_SIZE);
    ReadConfigFloat(constants, L"HERO_BASE_Y", HERO_BASE_Y);
    ReadConfigFloat(constants, L"HERO_SPEED", HERO_SPEED);
    ReadConfigFloat(constants, L"HERO_SUPER_SPEED", HERO_SUPER_SPEED);
    ReadConfigFloat(constants, L"HERO_SHADOW_HALFSIZE", HERO_SHADOW_HALFSIZE);
    ReadConfigFloat(constants, L"ORIENTATION_BLEND_TIME", ORIENTATION_BLEND_TIME);
    ReadConfigFloat(constants, L"TELEPORT_BASE_Y", TELEPORT_BASE_Y);
    ReadConfigFloat(constants, L"TELEPORT_SIZE", TELEPORT_SIZE);
    ReadConfigFloat(constants, L"TELEPORT_ROTATION_SPEED", TELEPORT_ROTATION_SPEED);
    ReadConfigFloat(constants, L"CAMERA_SMOOTH_TIME", CAMERA_SMOOTH_TIME);
    ReadConfigFloat(constants, L"CAMERA_ANGLE_SMOOTH_TIME", CAMERA_ANGLE_SMOOTH_TIME);
    ReadConfigFloat(constants, L"COLLECT_ITEM_PROGRESS", COLLECT_ITEM_PROGRESS);
    ReadConfigFloat(constants, L"STANDING_ANIM_SPEED_FACTOR", STANDING_ANIM_SPEED_FACTOR);
    ReadConfigUnsigned(constants, L"AI_3_CHASING_CELL_COUNT", AI_3_CHASING_CELL_COUNT);
    ReadConfigUnsigned(constants, L"LOS_MAX_DIST", LOS_MAX_DIST);
    ReadConfigFloat(constants, L"COLLISION_RADIUS", COLLISION_RADIUS);
    // Stored first and checked only at the end, so the global already holds a bad value when
    // CheckConstants throws.
    ReadConfigUnsigned(constants, L"START_LIVE_COUNT", START_LIVE_COUNT);
    ReadConfigFloat(constants, L"TIME_FOR_TIME_ITEM", TIME_FOR_TIME_ITEM);
    ReadConfigFloat(constants, L"ITEM_ROT_SPEED", ITEM_ROT_SPEED);
    ReadConfigFloat(constants, L"START_FADE_IN_TIME", START_FADE_IN_TIME);
    ReadConfigColor(constants, L"PAUSED_FULLSCREEN_COLOR", PAUSED_FULLSCREEN_COLOR);
    ReadConfigUnsigned(constants, L"TOGGLE_BUBBLE_TIMES", TOGGLE_BUBBLE_TIMES);
    ReadConfigFloat(constants, L"TOGGLE_BUBBLE_TIME", TOGGLE_BUBBLE_TIME);
    ReadConfigFloat(constants, L"TEXT_ENTITY_TIME", TEXT_ENTITY_TIME);
    ReadConfigFloat(constants, L"TEXT_ENTITY_VEL", TEXT_ENTITY_VEL);
    ReadConfigFloat(constants, L"TEXT_ENTITY_HALF_CX", TEXT_ENTITY_HALF_CX);
    ReadConfigFloat(constants, L"TEXT_ENTITY_HALF_CY", TEXT_ENTITY_HALF_CY);
    ReadConfigFloat(constants, L"ITEM_TIME_SHIELD", ITEM_TIME_SHIELD);
    ReadConfigFloat(constants, L"ITEM_TIME_ATTACK", ITEM_TIME_ATTACK);
    ReadConfigFloat(constants, L"ITEM_TIME_SPEED", ITEM_TIME_SPEED);
    ReadConfigFloat(constants, L"ITEM_TIME_FREEZE", ITEM_TIME_FREEZE);
    ReadConfigUnsigned(constants, L"POINTS_FOR_EXTRA_POINT", POINTS_FOR_EXTRA_POINT);
    ReadConfigUnsigned(constants, L"POINTS_FOR_TIME", POINTS_FOR_TIME);
    ReadConfigUnsigned(constants, L"POINTS_FOR_LIFE", POINTS_FOR_LIFE);
    ReadConfigUnsigned(constants, L"POINTS_FOR_ARTIFACT", POINTS_FOR_ARTIFACT);
    ReadConfigUnsigned(constants, L"POINTS_FOR_SHIELD", POINTS_FOR_SHIELD);
    ReadConfigUnsigned(constants, L"POINTS_FOR_ATTACK", POINTS_FOR_ATTACK);
    ReadConfigUnsigned(constants, L"POINTS_FOR_SPEED", POINTS_FOR_SPEED);
    ReadConfigUnsigned(constants, L"POINTS_FOR_FREEZE", POINTS_FOR_FREEZE);
    // The item lists have their own helper because a single-value reader cannot return several
    // numbers or check their count.
    ReadItemLists(constants);
    ReadConfigFloat(constants, L"DEATH_BUBBLES_Y", DEATH_BUBBLES_Y);
    ReadConfigFloat(constants, L"GROUND_LIGHT_FACTOR", GROUND_LIGHT_FACTOR);
    ReadConfigFloat(constants, L"GROUND_NORMAL_INTENSITY", GROUND_NORMAL_INTENSITY);
    ReadConfigFloat(constants, L"HUD_MARGIN", HUD_MARGIN);
    ReadConfigFloat(constants, L"HUD_SCALING", HUD_SCALING);
    ReadConfigColor(constants, L"HUD_TEXT_COLOR", HUD_TEXT_COLOR);
    ReadConfigBool(constants, L"DO_NOT_TURN_BACK_CAMERA", DO_NOT_TURN_BACK_CAMERA);
    ReadConfigFloat(constants, L"SPEED_BUBBLES_EMITTER_HALF_SIZE", SPEED_BUBBLES_EMITTER_HALF_SIZE);
    ReadConfigFloat(constants, L"SPEED_BUBBLES_EMIT_PERIOD_MIN", SPEED_BUBBLES_EMIT_PERIOD_MIN);
    ReadConfigFloat(constants, L"SPEED_BUBBLES_EMIT_PERIOD_MAX", SPEED_BUBBLES_EMIT_PERIOD_MAX);
    ReadConfigFloat(constants, L"SummaryStageTime", SummaryStageTime);
    ReadConfigFloat(constants, L"SummaryCountingPercentTime", SummaryCountingPercentTime);
    ReadConfigFloat(constants, L"CaretBlinkTime", CaretBlinkTime);
    ReadConfigUnsigned(constants, L"MaxHighScoreEntryNameLength", MaxHighScoreEntryNameLength);
    ReadConfigUnsigned(constants, L"PointsForLife", PointsForLife);
    ReadConfigFloat(constants, L"CameraAngleX", CameraAngleX);
    ReadConfigFloat(constants, L"CameraDist", CameraDist);
    ReadConfigFloat(constants, L"CameraZ_Near", CameraZ_Near);
    ReadConfigFloat(constants, L"CameraZ_Far", CameraZ_Far);
    ReadConfigFloat(constants, L"CameraFovY", CameraFovY);
    ReadConfigFloat(constants, L"FreeCameraAngleSpeedX", FreeCameraAngleSpeedX);
    ReadConfigFloat(constants, L"FreeCameraAngleSpeedY", FreeCameraAngleSpeedY);
    ReadConfigFloat(constants, L"FreeCameraSpeedX", FreeCameraSpeedX);
    ReadConfigFloat(constants, L"FreeCameraSpeedZ", FreeCameraSpeedZ);
    ReadConfigFloat(constants, L"FreeCameraSuperSpeedFactor", FreeCameraSuperSpeedFactor);
    ReadConfigBool(constants, L"FreeCameraTurnOffCaustics", FreeCameraTurnOffCaustics);
    ReadConfigBool(constants, L"FreeCameraTurnOffScreenParticles", FreeCameraTurnOffScreenParticles);
    ReadConfigBool(constants, L"FreeCameraTurnOffFogTexture", FreeCameraTurnOffFogTexture);
    // The slashes are part of the key and lead through nested groups of the configuration; the
    // variable has underscores in their place.
    ReadConfigFloat(constants, L"GUI/FrameHalfWidth", GUI_FrameHalfWidth);
    ReadConfigFloat(constants, L"GUI/FrameCornerHalfSize", GUI_FrameCornerHalfSize);
    ReadConfigColor(constants, L"GUI/TextColor", GUI_TextColor);
    ReadConfigColor(constants, L"GUI/HighlightTextColor", GUI_HighlightTextColor);
    ReadConfigColor(constants, L"GUI/ButtonTextColor", GUI_ButtonTextColor);
    ReadConfigColor(constants, L"GUI/InactiveButtonTextColor", GUI_InactiveButtonTextColor);
    ReadConfigFloat(constants, L"GUI/Menu/ButtonCY", GUI_Menu_ButtonCY);
    ReadConfigFloat(constants, L"GUI/Menu/ButtonSpaceY", GUI_Menu_ButtonSpaceY);
    ReadConfigFloat(constants, L"GUI/Menu/ButtonTop", GUI_Menu_ButtonTop);
    ReadConfigFloat(constants, L"GUI/Menu/ButtonLeft", GUI_Menu_ButtonLeft);
    ReadConfigFloat(constants, L"GUI/Menu/ButtonRight", GUI_Menu_ButtonRight);
    // These two keys must be lists in the file, not single texts with commas; any other kind of
    // item is refused by MustGetList.
    ReadTitlesetButtonCenters(constants);
    ReadTitlesetButtonRadii(constants);
    // Rectangles and pairs are the opposite case to the button lists above: one text value that
    // holds its numbers separated by commas.
    ReadConfigRect(constants, L"GUI/NewGame/Frame", GUI_NewGame_Frame);
    ReadConfigPair(constants, L"GUI/NewGame/ButtonsLeftTop", GUI_NewGame_ButtonsLeftTop);
    ReadConfigPair(constants, L"GUI/NewGame/ButtonSize", GUI_NewGame_ButtonSize);
    ReadConfigFloat(constants, L"GUI/NewGame/ButtonSpace", GUI_NewGame_ButtonSpace);
    ReadConfigPair(constants, L"GUI/NewGame/WorldLeftTop", GUI_NewGame_WorldLeftTop);
    ReadConfigPair(constants, L"GUI/NewGame/TextLeftTop", GUI_NewGame_TextLeftTop);
    ReadConfigPair(constants, L"GUI/NewGame/ArtifactSize", GUI_NewGame_ArtifactSize);
    ReadConfigRect(constants, L"GUI/Credits/Frame", GUI_Credits_Frame);
    ReadConfigFloat(constants, L"GUI/Credits/ButtonCX", GUI_Credits_ButtonCX);
    ReadConfigFloat(constants, L"GUI/Credits/ButtonCY", GUI_Credits_ButtonCY);
    ReadConfigFloat(constants, L"GUI/Credits/ButtonBottomMargin", GUI_Credits_ButtonBottomMargin);
    ReadConfigFloat(constants, L"GUI/Credits/TextMargin", GUI_Credits_TextMargin);
    ReadConfigFloat(constants, L"GUI/Credits/IconSize", GUI_Credits_IconSize);
    ReadConfigRect(constants, L"GUI/Controls/Frame", GUI_Controls_Frame);
    ReadConfigFloat(constants, L"GUI/Controls/ButtonCX", GUI_Controls_ButtonCX);
    ReadConfigFloat(constants, L"GUI/Controls/ButtonCY", GUI_Controls_ButtonCY);
    ReadConfigFloat(constants, L"GUI/Controls/ButtonBottomMargin", GUI_Controls_ButtonBottomMargin);
    ReadConfigFloat(constants, L"GUI/Controls/TextMargin", GUI_Controls_TextMargin);
    ReadConfigFloat(constants, L"GUI/Controls/IconSize", GUI_Controls_IconSize);
    ReadConfigRect(constants, L"GUI/ExitQuery/Frame", GUI_ExitQuery_Frame);
    ReadConfigFloat(constants, L"GUI/ExitQuery/ButtonCX", GUI_ExitQuery_ButtonCX);
    ReadConfigFloat(constants, L"GUI/ExitQuery/ButtonCY", GUI_ExitQuery_ButtonCY);
    ReadConfigFloat(constants, L"GUI/ExitQuery/ButtonBottomMargin", GUI_ExitQuery_ButtonBottomMargin);
    ReadConfigFloat(constants, L"GUI/ExitQuery/TextMargin", GUI_ExitQuery_TextMargin);
    ReadConfigFloat(constants, L"GUI/ExitQuery/ButtonSpace", GUI_ExitQuery_ButtonSpace);
    ReadConfigRect(constants, L"GUI/Settings/Frame", GUI_Settings_Frame);
    ReadConfigFloat(constants, L"GUI/Settings/SettingLeft", GUI_Settings_SettingLeft);
    ReadConfigFloat(constants, L"GUI/Settings/SettingRight", GUI_Settings_SettingRight);
    ReadConfigFloat(constants, L"GUI/Settings/SettingsTop", GUI_Settings_SettingsTop);
    ReadConfigFloat(constants, L"GUI/Settings/Button1Left", GUI_Settings_Button1Left);
    ReadConfigFloat(constants, L"GUI/Settings/ButtonCX", GUI_Settings_ButtonCX);
    ReadConfigFloat(constants, L"GUI/Settings/TrackbarLeft", GUI_Settings_TrackbarLeft);
    ReadConfigFloat(constants, L"GUI/Settings/TrackbarRight", GUI_Settings_TrackbarRight);
    ReadConfigFloat(constants, L"GUI/Settings/Button2Left", GUI_Settings_Button2Left);
    ReadConfigFloat(constants, L"GUI/Settings/ValueLeft", GUI_Settings_ValueLeft);
    ReadConfigFloat(constants, L"GUI/Settings/SettingCY", GUI_Settings_SettingCY);
    ReadConfigFloat(constants, L"GUI/Settings/BarHalfCX", GUI_Settings_BarHalfCX);
    ReadConfigFloat(constants, L"GUI/Settings/RadioItemCY", GUI_Settings_RadioItemCY);
    ReadConfigFloat(constants, L"GUI/Settings/MainButtonsLeft", GUI_Settings_MainButtonsLeft);
    ReadConfigFloat(constants, L"GUI/Settings/MainButtonsTop", GUI_Settings_MainButtonsTop);
    ReadConfigFloat(constants, L"GUI/Settings/MainButtonCX", GUI_Settings_MainButtonCX);
    ReadConfigFloat(constants, L"GUI/Settings/MainButtonCY", GUI_Settings_MainButtonCY);
    ReadConfigFloat(constants, L"GUI/Settings/MainButtonSpace", GUI_Settings_MainButtonSpace);
    ReadConfigFloat(constants, L"GUI/Settings/IconSize", GUI_Settings_IconSize);
    ReadConfigFloat(constants, L"GUI/Settings/LabelLeft", GUI_Settings_LabelLeft);
    ReadConfigRect(constants, L"GUI/HighScores/Frame", GUI_HighScores_Frame);
    ReadConfigPair(constants, L"GUI/HighScores/HeaderCenterTop", GUI_HighScores_HeaderCenterTop);
    ReadConfigFloat(constants, L"GUI/HighScores/TableTop", GUI_HighScores_TableTop);
    ReadConfigFloat(constants, L"GUI/HighScores/Col1X", GUI_HighScores_Col1X);
    ReadConfigFloat(constants, L"GUI/HighScores/Col2X", GUI_HighScores_Col2X);
    ReadConfigFloat(constants, L"GUI/HighScores/Col3X", GUI_HighScores_Col3X);
    ReadConfigFloat(constants, L"GUI/HighScores/Col4X", GUI_HighScores_Col4X);
    ReadConfigFloat(constants, L"GUI/HighScores/ColCY", GUI_HighScores_ColCY);
    ReadConfigPair(constants, L"GUI/HighScores/OkPos", GUI_HighScores_OkPos);
    ReadConfigPair(constants, L"GUI/HighScores/OkSize", GUI_HighScores_OkSize);
    ReadConfigFloat(constants, L"GUI/HighScores/TitlesetButtonsLeft", GUI_HighScores_TitlesetButtonsLeft);
    ReadConfigFloat(constants, L"GUI/HighScores/TitlesetButtonsTop", GUI_HighScores_TitlesetButtonsTop);
    ReadConfigFloat(constants, L"GUI/HighScores/TitlesetButtonCX", GUI_HighScores_TitlesetButtonCX);
    ReadConfigFloat(constants, L"GUI/HighScores/TitlesetButtonCY", GUI_HighScores_TitlesetButtonCY);
    ReadConfigFloat(constants, L"GUI/HighScores/TitlesetButtonSpace", GUI_HighScores_TitlesetButtonSpace);
    ReadConfigFloat(constants, L"GUI/HighScores/LevelButtonsLeft", GUI_HighScores_LevelButtonsLeft);
    ReadConfigFloat(constants, L"GUI/HighScores/LevelButtonsTop", GUI_HighScores_LevelButtonsTop);
    ReadConfigFloat(constants, L"GUI/HighScores/LevelButtonCX", GUI_HighScores_LevelButtonCX);
    ReadConfigFloat(constants, L"GUI/HighScores/LevelButtonCY", GUI_HighScores_LevelButtonCY);
    ReadConfigFloat(constants, L"GUI/HighScores/LevelButtonSpace", GUI_HighScores_LevelButtonSpace);
    ReadConfigRect(constants, L"GUI/Summary/Frame", GUI_Summary_Frame);
    ReadConfigPair(constants, L"GUI/Summary/OkPos", GUI_Summary_OkPos);
    ReadConfigPair(constants, L"GUI/Summary/OkSize", GUI_Summary_OkSize);
    ReadConfigPair(constants, L"GUI/Summary/HeaderCenterTop", GUI_Summary_HeaderCenterTop);
    ReadConfigFloat(constants, L"GUI/Summary/TableTop", GUI_Summary_TableTop);
    ReadConfigFloat(constants, L"GUI/Summary/TableX1", GUI_Summary_TableX1);
    ReadConfigFloat(constants, L"GUI/Summary/TableX2", GUI_Summary_TableX2);
    ReadConfigFloat(constants, L"GUI/Summary/TableItemCY", GUI_Summary_TableItemCY);
    ReadConfigFloat(constants, L"GUI/Summary/HlineLeft", GUI_Summary_HlineLeft);
    ReadConfigFloat(constants, L"GUI/Summary/HlineRight", GUI_Summary_HlineRight);
    ReadConfigRect(constants, L"GUI/Summary/ArtifactRect", GUI_Summary_ArtifactRect);
    ReadConfigFloat(constants, L"GUI/Profile/FrameMargin", GUI_Profile_FrameMargin);
    ReadConfigFloat(constants, L"GUI/Profile/HeaderTop", GUI_Profile_HeaderTop);
    ReadConfigPair(constants, L"GUI/Profile/ControlsLeftTop", GUI_Profile_ControlsLeftTop);
    ReadConfigFloat(constants, L"GUI/Profile/EditCY", GUI_Profile_EditCY);
    ReadConfigFloat(constants, L"GUI/Profile/ControlSpace", GUI_Profile_ControlSpace);
    ReadConfigFloat(constants, L"GUI/Profile/ListBottom", GUI_Profile_ListBottom);
    ReadConfigPair(constants, L"GUI/Profile/ButtonSize", GUI_Profile_ButtonSize);
    ReadConfigColor(constants, L"GUI/Profile/SelectionBkgColor", GUI_Profile_SelectionBkgColor);
    ReadConfigFloat(constants, L"GUI/Profile/EditPadding", GUI_Profile_EditPadding);
    ReadConfigFloat(constants, L"GUI/Profile/ListPadding", GUI_Profile_ListPadding);
    ReadConfigUnsigned(constants, L"GUI/Profile/MaxProfiles", GUI_Profile_MaxProfiles);
    ReadConfigRect(constants, L"GUI/Victory/Frame", GUI_Victory_Frame);
    ReadConfigFloat(constants, L"GUI/Victory/TextMargin", GUI_Victory_TextMargin);
    // Comes last because it looks at the globals, not at the configuration: placed earlier it
    // would test zeros or the values of a previous load. If it throws, the new values stay in
    // place, so the caller must treat the load as failed.
    CheckConstants();
}
