/*
 * Shows one mesh under a material that the keys can change, with text blocks telling the current
 * states. The constructor loads the font, texture and mesh, then builds scene, material and entity
 * in that order, since the entity keeps pointers to the mesh and the material. Key presses change
 * the screen's fields or replace material and entity together, then rebuild the affected text, so
 * drawing only prints ready strings. Mouse input writes straight into the scene's camera rig.
 * ReleaseAll undoes the building for both the destructor and a failed constructor.
 */
#include "game/gui/ModelViewerScreen.hpp"

#include <cmath>

#include <d3dx9.h>
#include <windows.h>

#include "Common/Formatter.hpp"
#include "Common/Smooth.hpp"
#include "game/engine/DebugOverlay.hpp"
#include "game/engine/Material.hpp"
#include "game/engine/MeshEntity.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/Framework.hpp"
#include "game/frame/GameCursor.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dTexture.hpp"
#include "game/res/LockedResource.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"

namespace {

const wchar_t* const TEXTURE_NAME = L"ModelViewerTexture";
const wchar_t* const MESH_NAME = L"ModelViewerMesh";

constexpr D3DCOLOR WHITE = 0xFFFFFFFF;
constexpr D3DCOLOR AQUA = 0xFF00FFFF;
constexpr D3DCOLOR GRAY = 0xFF808080;
constexpr D3DCOLOR SILVER = 0xFFC0C0C0;
constexpr D3DCOLOR RED = 0xFFFF0000;
constexpr D3DCOLOR LIME = 0xFF00FF00;
constexpr D3DCOLOR BLUE = 0xFF0000FF;

constexpr float ROTATION_PER_UNIT = 0.002f;
constexpr float DISTANCE_PER_LINE = 0.1f;
constexpr float AXIS_LENGTH = 100.0f;
// Grid lines per unit; every whole unit's line stands out.
constexpr int GRID_DIVISIONS = 10;
constexpr float HEIGHT_MARK_HALF = 0.1f;
constexpr std::uint8_t THRESHOLD_STEP = 32;
constexpr std::uint8_t THRESHOLD_LAST = 224;
constexpr std::uint32_t BLEND_MODES = 4;
constexpr float MARGIN = 8.0f;
constexpr float GRID_TEXT_RIGHT = 270.0f;
constexpr DWORD TEXT_FORMAT = DT_LEFT | DT_TOP | DT_NOCLIP;

// A resource made here that fails to load is deleted at once, so that its
// name is free again.
template <class T> T* LoadLocked(T* resource)
{
    try {
        resource->IResource::Lock();
    } catch (...) {
        delete resource;
        throw;
    }
    return resource;
}

const wchar_t* BlendModeName(std::uint32_t mode)
{
    switch (mode) {
    case BLEND_NONE:
        return L"None";
    case BLEND_NORMAL:
        return L"Normal";
    case BLEND_ADD:
        return L"Additive";
    case BLEND_SUB:
        return L"Subtractive";
    default:
        return L"Invalid";
    }
}

const wchar_t* DirectionName(ModelViewerScreen::Direction direction)
{
    switch (direction) {
    case ModelViewerScreen::DIRECTION_BACKWARDS:
        return L"Backwards";
    case ModelViewerScreen::DIRECTION_BIDIRECTIONAL:
        return L"Bidirectional";
    default:
        return L"Normal";
    }
}

// The step is the largest power of ten in the list that the speed has reached: 1.0 goes to 2.0,
// 0.5 to 0.6 and 20 to 30. Below 0.1 the step is 0.01.
float SpeedUp(float speed)
{
    for (float step : {100.0f, 10.0f, 1.0f, 0.1f})
        if (speed >= step)
            return speed + step;
    return speed + 0.01f;
}

// The comparison is strict here, unlike in SpeedUp, so that a speed on a boundary takes the finer
// step and retraces the way up: 9 goes up to 10, and 10 comes down to 9, not to 0.
float SpeedDown(float speed)
{
    for (float step : {100.0f, 10.0f, 1.0f, 0.1f})
        if (speed > step)
            return speed - step;
    return speed - 0.01f;
}

// Only the line feed counts, so the texts' "\r\n" pairs count once each. Empty text is still one
// line high.
int CountLines(const std::wstring& text)
{
    int lines = 1;
    for (wchar_t c : text)
        if (c == L'\n')
            ++lines;
    return lines;
}

// The box reaches from the given corner to the right edge and to MARGIN above the bottom edge.
// With DT_BOTTOM the text therefore hangs on that lower limit, and y is just the top of the box.
void DrawText(const std::wstring& text, float x, float y, D3DCOLOR color, DWORD format = TEXT_FORMAT)
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetColor(color);
    canvas.DrawText_({x, y, frame::Get2DWidth(), frame::Get2DHeight() - MARGIN}, format, text.c_str(),
                     static_cast<unsigned int>(text.size()));
}

} // namespace

ModelViewerScreen::ModelViewerScreen(const std::wstring& meshPath, const std::wstring& texturePath)
    : m_MeshPath(meshPath), m_TexturePath(texturePath),
      m_InfoText(L"Mesh=" + meshPath + L"\r\nTexture=" + texturePath)
{
    try {
        // The font comes from the resource manager and is only locked here, so ReleaseAll unlocks
        // it without deleting it. The texture and the mesh are made here and are deleted as well.
        m_Font = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
        m_Font->Lock();
        // The name matters: MakeMaterial refers to the texture by TEXTURE_NAME, not by pointer.
        m_Texture = LoadLocked(new res::D3dTexture(TEXTURE_NAME, m_InfoText, m_TexturePath, false, 0, D3DFMT_UNKNOWN));
        m_Mesh = LoadLocked(new res::QMesh(MESH_NAME, m_InfoText, m_MeshPath));
        m_Scene = std::make_unique<Scene>(nullptr, nullptr, 0);
        const DisplaySettings& display = frame::g_CurrentDisplaySettings;
        // The last argument is the aspect ratio. The casts keep it from being an integer division,
        // which would turn 800 x 600 into 1 instead of 1.333.
        m_Scene->Rig.SetOrbit({0.0f, 0.0f, 0.0f}, 0.2f, 0.2f, 4.0f, 0.5f, 100.0f, 0.9599311f,
                              static_cast<float>(display.BackBufferWidth) /
                                  static_cast<float>(display.BackBufferHeight));
        m_AnimationIndex = m_Mesh->GetAnimations().empty() ? ANIM_NONE : 0;
        m_Material.reset(MakeMaterial(true, false, 0, BLEND_NONE));
        m_Entity = std::make_unique<MeshEntity>(m_Mesh, m_Material.get());
        m_Scene->RegisterEntity(m_Entity.get());
        ApplyAnimation();
        BuildGridText();
        BuildMaterialText();
        BuildAnimationText();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what was made so
        // far must be released here.
        ReleaseAll();
        throw;
    }
}

ModelViewerScreen::~ModelViewerScreen()
{
    ReleaseAll();
}

// The order is the reverse of the building. The entity leaves the scene while both still exist,
// and it dies before the material and the mesh it points to.
void ModelViewerScreen::ReleaseAll()
{
    if (m_Entity != nullptr)
        m_Scene->UnregisterEntity(m_Entity.get());
    m_Entity.reset();
    m_Material.reset();
    m_Scene.reset();
    res::UnlockAndDelete(m_Mesh);
    res::UnlockAndDelete(m_Texture);
    if (m_Font != nullptr)
        m_Font->Unlock();
    m_Font = nullptr;
}

// The caller owns the result. A blend mode makes the threshold count for nothing, so a caller that
// wants alpha-testing must pass BLEND_NONE.
Material* ModelViewerScreen::MakeMaterial(bool lighting, bool twoSided, std::uint8_t threshold,
                                          std::uint32_t blendMode) const
{
    if (blendMode != BLEND_NONE)
        return Material::CreateBlended(TEXTURE_NAME, twoSided, lighting, blendMode);
    if (threshold != 0)
        return Material::CreateAlphaTested(TEXTURE_NAME, twoSided, lighting, threshold);
    return Material::CreateTextured(TEXTURE_NAME, twoSided, lighting);
}

void ModelViewerScreen::ApplyAnimation()
{
    // The direction's value, 0, 1 or 2, goes into the flags as it stands, so the enum's numbers
    // must keep matching the animation flags.
    const std::uint32_t flags = m_Direction | (m_Repeat ? ANIM_LOOPED : 0);
    m_Entity->SetAnimation(m_AnimationIndex, flags, m_Speed);
}

void ModelViewerScreen::RebuildEntity(Material* material)
{
    // Ownership is taken before anything else, so that the new material is freed if a later step
    // throws.
    std::unique_ptr<Material> owned(material);
    m_Scene->UnregisterEntity(m_Entity.get());
    // The old entity must go first: the next assignment deletes the material it points to.
    m_Entity.reset();
    m_Material = std::move(owned);
    m_Entity = std::make_unique<MeshEntity>(m_Mesh, m_Material.get());
    m_Scene->RegisterEntity(m_Entity.get());
    // A new entity knows nothing of the selected animation, so it is applied again and starts
    // over.
    ApplyAnimation();
    BuildMaterialText();
}

void ModelViewerScreen::BuildGridText()
{
    m_GridText = (common::Formatter(L"[G] Grid = #") % m_GridShown).str();
}

// The states are read back from the material itself, which is their only store. It must therefore
// be called after m_Material has been replaced.
void ModelViewerScreen::BuildMaterialText()
{
    m_MaterialText = (common::Formatter(L"[L] Lighting = #\r\n[C] TwoSided = #\r\n[T] Alpha-Testing (Threshold) = "
                                        L"#\r\n[B] Alpha-Blending (Mode) = #") %
                      m_Material->Lighting % m_Material->TwoSided %
                      m_Material->AlphaThreshold % BlendModeName(m_Material->BlendMode))
                         .str();
}

void ModelViewerScreen::BuildAnimationText()
{
    const wchar_t* const MARK = L" <==";
    m_AnimationText = (common::Formatter(L"[D] Direction: #\r\n[R] Repeat: #\r\n[DOWN] [UP] Speed: #\r\n\r\n[0] (No "
                                         L"animation) #") %
                       DirectionName(m_Direction) % m_Repeat % m_Speed % (m_AnimationIndex == ANIM_NONE ? MARK : L""))
                          .str();
    const auto& animations = m_Mesh->GetAnimations();
    // The list counts from 1 to match the keys: the animation at index 0 is shown as [1] and
    // chosen with key 1.
    for (std::uint32_t i = 0; i < animations.size(); ++i)
        m_AnimationText += (common::Formatter(L"\r\n[#] ##") % (i + 1) % animations[i]->Name %
                            (i == m_AnimationIndex ? MARK : L""))
                               .str();
}

bool ModelViewerScreen::OnKeyDown(std::uint32_t key)
{
    // This reference dies when RebuildEntity replaces the material. The cases below read it only
    // for the arguments of MakeMaterial, which are evaluated before that.
    const Material& material = *m_Material;
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        ApplyAnimation();
        break;
    case VK_ESCAPE:
        frame::Exit();
        break;
    case VK_UP:
    case VK_DOWN:
        m_Speed = key == VK_UP ? SpeedUp(m_Speed) : SpeedDown(m_Speed);
        // Only the speed is handed on, so the running animation goes on from where it is;
        // ApplyAnimation would restart it.
        m_Entity->SetAnimationSpeed(m_Speed);
        BuildAnimationText();
        break;
    case 'D':
        // Cycles through normal, backwards and bidirectional, then back to normal.
        m_Direction = static_cast<Direction>((m_Direction + 1) % 3);
        ApplyAnimation();
        BuildAnimationText();
        break;
    case 'R':
        m_Repeat = !m_Repeat;
        ApplyAnimation();
        BuildAnimationText();
        break;
    case 'G':
        m_GridShown = !m_GridShown;
        BuildGridText();
        break;
    case 'L':
        RebuildEntity(MakeMaterial(!material.Lighting, material.TwoSided, material.AlphaThreshold, material.BlendMode));
        break;
    case 'C':
        RebuildEntity(MakeMaterial(material.Lighting, !material.TwoSided, material.AlphaThreshold, material.BlendMode));
        break;
    case 'T': {
        // The threshold runs 0, 32, 64 and so on to 224, then back to 0, which means no
        // alpha-testing. One more step from 224 would be 256, beyond a byte.
        const std::uint8_t threshold = material.AlphaThreshold >= THRESHOLD_LAST
                                           ? 0
                                           : static_cast<std::uint8_t>(material.AlphaThreshold + THRESHOLD_STEP);
        // Blending is switched off, because MakeMaterial would otherwise ignore the new threshold.
        RebuildEntity(MakeMaterial(material.Lighting, material.TwoSided, threshold, BLEND_NONE));
        break;
    }
    case 'B':
        // The mode after 3 is 0 again. The threshold is dropped, so coming round to BLEND_NONE
        // gives the plain textured form.
        RebuildEntity(MakeMaterial(material.Lighting, material.TwoSided, 0, (material.BlendMode + 1) % BLEND_MODES));
        break;
    default:
        // A digit is taken only if the mesh has that many animations: with three of them, 3
        // selects index 2 and 4 changes nothing. Animations after the ninth have no key.
        if (key == '0' || (key >= '1' && key <= '9' && key - '1' < m_Mesh->GetAnimations().size())) {
            m_AnimationIndex = key == '0' ? ANIM_NONE : key - '1';
            ApplyAnimation();
            BuildAnimationText();
        }
        break;
    }
    return true;
}

bool ModelViewerScreen::OnMouseMove(const common::VEC2& pos)
{
    // While rotating, the mouse is in relative mode and pos is a movement, not a place: 100 units
    // turn the camera by 0.2. Yaw may go round without end and is wrapped, while pitch goes
    // through SetPitch. Clearing Valid tells the rig that its values have changed.
    if (m_Rotating) {
        CameraRig& rig = m_Scene->Rig;
        rig.SetPitch(rig.Pitch + pos.y * ROTATION_PER_UNIT);
        rig.Yaw = common::WrapAngle(rig.Yaw + pos.x * ROTATION_PER_UNIT);
        rig.Valid = false;
    }
    return true;
}

bool ModelViewerScreen::OnMouseButton(const common::VEC2& /*pos*/, frame::MouseButton button,
                                      frame::MouseAction action)
{
    if (button != frame::MouseButton::Left)
        return true;
    if (action == frame::MouseAction::Press) {
        m_Rotating = true;
        // The position is saved before the cursor is centred, so that the release can put it back
        // where the drag began. The test keeps a press in relative mode from overwriting the saved
        // position.
        if (!frame::g_RelativeMouse) {
            frame::SaveCursorPos();
            frame::CenterCursor();
            frame::g_RelativeMouse = true;
        }
        HideGameCursor();
    } else if (action == frame::MouseAction::Release) {
        m_Rotating = false;
        if (frame::g_RelativeMouse) {
            frame::g_RelativeMouse = false;
            frame::RestoreCursorPos();
        }
        ShowGameCursor();
    }
    return true;
}

bool ModelViewerScreen::OnMouseWheel(const common::VEC2& /*pos*/, float lines)
{
    CameraRig& rig = m_Scene->Rig;
    // Five lines bring the camera 0.5 nearer, from 4.0 to 3.5; from 0.3 they would give -0.2,
    // which becomes 0.
    const float distance = rig.Distance - lines * DISTANCE_PER_LINE;
    rig.Distance = distance > 0.0f ? distance : 0.0f;
    rig.Valid = false;
    return true;
}

ScreenCommand ModelViewerScreen::Update(bool /*active*/)
{
    m_Scene->Update();
    return SCREEN_CONTINUE;
}

void ModelViewerScreen::AddGrid() const
{
    DebugOverlay& overlay = *g_DebugOverlay;
    const common::AABB& box = m_Mesh->GetHeader().Box;
    overlay.AddBox(box, GRAY, L"");
    overlay.AddLine({-AXIS_LENGTH, 0.0f, 0.0f}, {AXIS_LENGTH, 0.0f, 0.0f}, RED, L"");
    overlay.AddLine({0.0f, -AXIS_LENGTH, 0.0f}, {0.0f, AXIS_LENGTH, 0.0f}, LIME, L"");
    overlay.AddLine({0.0f, 0.0f, -AXIS_LENGTH}, {0.0f, 0.0f, AXIS_LENGTH}, BLUE, L"");

    // The grid is widened to whole units around the box: x from -0.3 to 1.2 gives -1 to 2, which
    // makes 31 lines at a spacing of 0.1.
    const int x0 = static_cast<int>(std::floor(box.min.x));
    const int x1 = static_cast<int>(std::ceil(box.max.x));
    const int z0 = static_cast<int>(std::floor(box.min.z));
    const int z1 = static_cast<int>(std::ceil(box.max.z));
    // The line at 0 stays gray although it is a whole unit, since a coloured axis runs there.
    const auto color = [](int i) { return i % GRID_DIVISIONS == 0 && i != 0 ? WHITE : GRAY; };
    // Counting in integers and dividing keeps rounding errors from adding up, and lets the colour
    // test find whole units exactly.
    for (int i = x0 * GRID_DIVISIONS; i <= x1 * GRID_DIVISIONS; ++i) {
        const float x = static_cast<float>(i) / GRID_DIVISIONS;
        overlay.AddLine({x, 0.0f, static_cast<float>(z0)}, {x, 0.0f, static_cast<float>(z1)}, color(i), L"");
    }
    for (int i = z0 * GRID_DIVISIONS; i <= z1 * GRID_DIVISIONS; ++i) {
        const float z = static_cast<float>(i) / GRID_DIVISIONS;
        overlay.AddLine({static_cast<float>(x0), 0.0f, z}, {static_cast<float>(x1), 0.0f, z}, color(i), L"");
    }
    // Small crosses mark the whole heights inside the box: from -0.5 to 2.3 they stand at 0, 1 and
    // 2.
    for (float y = std::ceil(box.min.y); y <= box.max.y; y += 1.0f) {
        overlay.AddLine({-HEIGHT_MARK_HALF, y, 0.0f}, {HEIGHT_MARK_HALF, y, 0.0f}, SILVER, L"");
        overlay.AddLine({0.0f, y, -HEIGHT_MARK_HALF}, {0.0f, y, HEIGHT_MARK_HALF}, SILVER, L"");
    }
}

void ModelViewerScreen::Draw3D()
{
    m_Scene->Draw();
    if (!m_GridShown)
        return;
    // The overlay is emptied and filled again for each frame, with the camera the scene was drawn
    // with. AddGrid has to stand between Clear and Render.
    g_DebugOverlay->Clear(&m_Scene->Rig.GetCamera());
    AddGrid();
    g_DebugOverlay->Render();
}

void ModelViewerScreen::Draw2D()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetFont(m_Font);
    DrawText(m_InfoText, MARGIN, 0.0f, WHITE, DT_LEFT | DT_BOTTOM | DT_NOCLIP);
    DrawText(m_GridText, frame::Get2DWidth() - GRID_TEXT_RIGHT, MARGIN, WHITE, TEXT_FORMAT | DT_SINGLELINE);

    m_Font->Load();
    TEXTMETRICW metrics{};
    ID3DXFont* font = m_Font->GetFont();
    // The font's height is scaled into 2D units, the units of y. If there is no font object or its
    // metrics cannot be read, the nominal size serves instead.
    const float lineHeight = font != nullptr && font->GetTextMetricsW(&metrics)
                                 ? static_cast<float>(metrics.tmHeight) * frame::g_2DInvScaleY
                                 : static_cast<float>(m_Font->GetSize());
    float y = MARGIN;
    // Each block moves y down for the next one: four lines of height 20 take 80 plus the margin of
    // 8. The order of the calls is thus the order on the screen.
    const auto block = [&](const std::wstring& text, D3DCOLOR color) {
        DrawText(text, MARGIN, y, color);
        y += static_cast<float>(CountLines(text)) * lineHeight + MARGIN;
    };
    block(L"Material", AQUA);
    block(m_MaterialText, WHITE);
    block(L"Animation", AQUA);
    block(m_AnimationText, WHITE);
}
