/*
 * Builds the game-wide objects in OnCreate, runs a stack of screens on them and takes everything
 * down in OnDestroy. OnFrame draws the screens from bottom to top, updates them and follows the
 * command the top one returns; keys and mouse input also go to the top one. The stack holds plain
 * pointers, while the screens belong to the unique_ptr members. Music has two slots, a current
 * track and a credits track that silences it for a while. The window events stop and restart the
 * two clocks.
 */
#include "game/application/Application.hpp"

#include <d3dx9.h>
#include <windows.h>

#include "Common/Error.hpp"
#include "Common/Formatter.hpp"
#include "Common/Log.hpp"
#include "Common/Strings.hpp"
#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "game/application/StartUp.hpp"
#include "game/engine/DebugOverlay.hpp"
#include "game/engine/EngineBuffers.hpp"
#include "game/engine/ParticleDescCollection.hpp"
#include "game/engine/StateParticleDescCollection.hpp"
#include "game/frame/Device.hpp"
#include "game/frame/FrameTimer.hpp"
#include "game/frame/Framework.hpp"
#include "game/gameplay/CameraRotating.hpp"
#include "game/gameplay/EnemyTypeDefCollection.hpp"
#include "game/gameplay/GameplayScreen.hpp"
#include "game/gameplay/Invincible.hpp"
#include "game/gfx2d/Canvas.hpp"
#include "game/gfx2d/SpriteRepository.hpp"
#include "game/gui/ControlsScreen.hpp"
#include "game/gui/CreditsScreen.hpp"
#include "game/gui/ExitQueryScreen.hpp"
#include "game/gui/GuiSystem.hpp"
#include "game/gui/HighScoresScreen.hpp"
#include "game/gui/IntroScreen.hpp"
#include "game/gui/MenuScreen.hpp"
#include "game/gui/ModelViewerScreen.hpp"
#include "game/gui/NewGameScreen.hpp"
#include "game/gui/ProfileScreen.hpp"
#include "game/gui/SettingsScreen.hpp"
#include "game/gui/SummaryScreen.hpp"
#include "game/gui/UnlockAllLevels.hpp"
#include "game/gui/VictoryScreen.hpp"
#include "game/res/D3dCursor.hpp"
#include "game/res/D3dFont.hpp"
#include "game/res/D3dResourceFactories.hpp"
#include "game/res/QMesh.hpp"
#include "game/res/ResManager.hpp"
#include "game/sound/Sound.hpp"
#include "game/sound/SoundDevice.hpp"
#include "game/vfs/VfsOperations.hpp"

Application* g_App = nullptr;

namespace {

const wchar_t* const SOURCE = L"Application";

void LogApp(const std::wstring& text)
{
    if (g_Log != nullptr)
        g_Log->Write(common::LOG_APP, text);
}

void PauseClocks()
{
    g_GameTimer.Pause();
    g_GlobalTimer.Pause();
}

// The reverse order of PauseClocks: the game clock is stopped first and started last.
void ResumeClocks()
{
    g_GlobalTimer.Resume();
    g_GameTimer.Resume();
}

// The caller owns the result. It is returned only once fully loaded, so a failed load frees the
// collection and leaves the caller's global unchanged.
template <class Collection> Collection* LoadCollection(const std::wstring& fileName)
{
    Collection* collection = new Collection;
    try {
        collection->Load(VFS_ReadWholeFile(g_Vfs, fileName));
    } catch (...) {
        delete collection;
        throw;
    }
    return collection;
}

// Takes the pointer by reference so that the global itself becomes null; one that is already null
// does no harm.
template <class T> void DeleteGlobal(T*& global)
{
    delete global;
    global = nullptr;
}

// Plays the track from the start, repeating, and keeps it locked while it is held.
void StartTrack(sound::Sound* track)
{
    track->Lock();
    track->Load();
    // Asked for only after Load. There may be no stream, and then no repeat is set.
    if (audiere::OutputStream* stream = track->GetStream())
        stream->setRepeat(true);
    track->Play();
}

// Undoes StartTrack, including its lock, so each started track needs one call of this before it is
// forgotten.
void ReleaseTrack(sound::Sound* track)
{
    track->Stop();
    track->Unlock();
}

} // namespace

Application::Application()
{
    LogApp(L"Ctor");
}

// The stack is emptied here, before the members that own the screens are destroyed.
Application::~Application()
{
    LogApp(L"Dtor");
    m_Screens.clear();
}

void Application::OnCreate()
{
    LogApp(L"OnCreate");
    try {
        // The definitions and the resource lists below are read through g_Vfs, which must be ready
        // before OnCreate.
        g_EnemyTypeDefs = LoadCollection<EnemyTypeDefCollection>(EnemyTypeDefCollectionFileName);
        g_ParticleDescs = LoadCollection<ParticleDescCollection>(ParticleDescCollectionFileName);
        g_StateParticleDescs = LoadCollection<StateParticleDescCollection>(StateParticleDescCollectionFileName);

        res::g_ResManager = new res::ResManager;
        // The types are registered before ReadResources meets entries that need them.
        res::RegisterD3dResourceTypes();
        res::QMesh::RegisterResourceType();
        sound::Init();
        res::g_ResManager->ReadResources(VFS_ReadWholeFile(g_Vfs, ResourceFileName), L"");

        gfx2d::g_SpriteRepository = new gfx2d::SpriteRepository;
        gfx2d::g_SpriteRepository->LoadFromString(VFS_ReadWholeFile(g_Vfs, SpritesFileName));

        // Looked up by name, so the resource file must have been read. The font stays the
        // manager's; m_MainFont only borrows it.
        m_MainFont = res::g_ResManager->MustGetResourceEx<res::D3dFont>(L"MainFont");
        res::D3dCursor::SetActiveCursor(res::g_ResManager->MustGetResourceEx<res::D3dCursor>(L"Cursor"));

        g_DebugOverlay = new DebugOverlay;
        g_EngineBuffers = new EngineBuffers;
        HighScores::Instance();
        LoadGameplaySettings();

        // The model viewer takes the place of the intro as the first screen and, unlike it, needs
        // the mouse cursor.
        if (g_ModelViewerMode) {
            m_ModelViewerScreen = std::make_unique<ModelViewerScreen>(g_ModelViewerMesh, g_ModelViewerTexture);
            Push(m_ModelViewerScreen.get());
            ShowGameCursor();
        } else {
            m_IntroScreen = std::make_unique<IntroScreen>();
            Push(m_IntroScreen.get());
            HideGameCursor();
        }
    } catch (common::Error& e) {
        e.AddLine(L"void __thiscall Application::OnCreate(void)", SOURCE, __LINE__);
        throw;
    }
}

void Application::OnDestroy()
{
    // The order matters: first the stack's pointers, then the screens they point to, then the
    // music, and only then the resources and definitions that the screens may still use.
    m_Screens.clear();
    m_VictoryScreen.reset();
    m_ProfileScreen.reset();
    m_HighScoresScreen.reset();
    m_SummaryScreen.reset();
    m_SettingsScreen.reset();
    m_ExitQueryScreen.reset();
    m_ControlsScreen.reset();
    m_CreditsScreen.reset();
    m_NewGameScreen.reset();
    m_GameplayScreen.reset();
    m_ModelViewerScreen.reset();
    m_IntroScreen.reset();
    m_MenuScreen.reset();
    // Released directly, since StopCreditsMusic would resume the current track just before it is
    // released as well. Both tracks come from the resource manager and must be let go while it
    // exists.
    if (m_CreditsMusic != nullptr)
        ReleaseTrack(m_CreditsMusic);
    m_CreditsMusic = nullptr;
    if (m_CurrentMusic != nullptr)
        ReleaseTrack(m_CurrentMusic);
    m_CurrentMusic = nullptr;
    m_MainFont = nullptr;

    DeleteGlobal(g_EngineBuffers);
    DeleteGlobal(g_DebugOverlay);
    DeleteGlobal(gfx2d::g_SpriteRepository);
    sound::g_Device = nullptr;
    DeleteGlobal(res::g_ResManager);
    DeleteGlobal(g_StateParticleDescs);
    DeleteGlobal(g_ParticleDescs);
    DeleteGlobal(g_EnemyTypeDefs);
    LogApp(L"OnDestroy");
}

void Application::OnLostDevice()
{
    // The manager exists only between OnCreate and OnDestroy, so a device event outside that span
    // has nothing to tell.
    if (res::g_ResManager != nullptr)
        res::g_ResManager->Event(res::EVENT_DEVICE_LOST);
    LogApp(L"OnLostDevice");
}

void Application::OnResetDevice()
{
    LogApp((common::Formatter(L"OnResetDevice. Resolution=#x#") %
            static_cast<std::uint32_t>(frame::g_CurrentDisplaySettings.BackBufferWidth) %
            static_cast<std::uint32_t>(frame::g_CurrentDisplaySettings.BackBufferHeight))
               .str());
    // The resources come back before the screens are resized, so OnResize can use them. Every
    // screen is told, not just the top one, because all of them are drawn.
    if (res::g_ResManager != nullptr)
        res::g_ResManager->Event(res::EVENT_DEVICE_RESET);
    for (BaseScreen* screen : m_Screens)
        screen->OnResize();
}

void Application::OnRestore()
{
    LogApp(L"OnRestore");
    ResumeClocks();
    // Tested before the flag is set again: only a return from the minimized state restarts the
    // frame time, so that the time spent minimized does not count as one long frame.
    if (!frame::g_ActiveRendering)
        frame::ResetLastFrameTime();
    frame::g_ActiveRendering = true;
}

void Application::OnMinimize()
{
    PauseClocks();
    frame::g_ActiveRendering = false;
    LogApp(L"OnMinimize");
}

void Application::OnActivate()
{
    LogApp(L"OnActivate");
    ResumeClocks();
}

// Only the clocks stop. Unlike OnMinimize this leaves g_ActiveRendering alone, so a visible window
// without the focus can still be drawn.
void Application::OnDeactivate()
{
    LogApp(L"OnDeactivate");
    PauseClocks();
}

void Application::OnResume()
{
    LogApp(L"OnResume");
    ResumeClocks();
}

void Application::OnPause()
{
    LogApp(L"OnPause");
    PauseClocks();
}

bool Application::OnKeyDown(std::uint32_t key)
{
    // GetAsyncKeyState reads the keyboard whatever window has the focus, hence the test of
    // g_ActiveCount. Its top bit, 0x8000, says that the key is down now.
    if (frame::g_ActiveCount > 0 && (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0) {
        bool* cheat = nullptr;
        const wchar_t* name = nullptr;
        if (key == 'L') {
            cheat = &g_UnlockAllLevels;
            name = L"All levels.";
        } else if (key == 'P') {
            cheat = &g_Invincible;
            name = L"Invincibility.";
        }
        // A cheat key is used up here and does not reach the screen; other keys pressed with Ctrl
        // and Shift go on to it as usual.
        if (cheat != nullptr) {
            *cheat = !*cheat;
            if (g_Log != nullptr)
                g_Log->Write(common::LOG_DATA, (*cheat ? L"Cheat enabled: " : L"Cheat disabled: ") + std::wstring(name));
            return true;
        }
    }
    // Without a screen the key counts as not handled.
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnKeyDown(key);
}

bool Application::OnKeyUp(std::uint32_t key)
{
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnKeyUp(key);
}

bool Application::OnChar(wchar_t ch)
{
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnChar(ch);
}

bool Application::OnMouseMove(const common::VEC2& pos)
{
    // The GUI system is asked first, and what it takes does not reach the screen. The wheel, in
    // contrast, goes straight to the top screen.
    if (GuiSystem::Instance().OnMouseMove(pos))
        return true;
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnMouseMove(pos);
}

bool Application::OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action)
{
    if (GuiSystem::Instance().OnMouseButton(pos, button, action))
        return true;
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnMouseButton(pos, button, action);
}

bool Application::OnMouseWheel(const common::VEC2& pos, float lines)
{
    BaseScreen* top = GetTopScreen();
    return top != nullptr && top->OnMouseWheel(pos, lines);
}

// Drawing comes before updating, so a frame shows the state that the previous update left. While
// the device is lost only the drawing is skipped; the screens go on being updated.
void Application::OnFrame()
{
    if (g_Log != nullptr)
        g_Log->SetParam(common::UIntToText(frame::g_FrameNumber));
    if (frame::Dev != nullptr && !frame::g_DeviceLost)
        DrawScreens();

    // Only the top screen learns whether the window is active, and only its
    // command counts.
    for (std::size_t i = 0; i + 1 < m_Screens.size(); ++i)
        m_Screens[i]->Update(false);
    // With an empty stack the loop above does not run either: it tests i + 1 < 0, where size() - 1
    // would wrap to a huge number.
    if (!m_Screens.empty())
        FollowCommand(m_Screens.back()->Update(frame::g_ActiveCount > 0));

    if (res::g_ResManager != nullptr)
        res::g_ResManager->OnFrame();
}

void Application::DrawScreens()
{
    HRESULT hr = frame::Dev->BeginScene();
    if (FAILED(hr))
        throw common::DirectXError(hr, L"frame::Dev->BeginScene()", SOURCE, __LINE__);
    for (std::size_t i = 0; i < m_Screens.size(); ++i) {
        BaseScreen* screen = m_Screens[i];
        const std::uint32_t clearColor = screen->GetClearColor();
        // The top byte is the alpha: 0xFF000000 gives 255 and clears the picture, while 0x00FFFFFF
        // gives 0 and leaves the screens below visible. Only the color is cleared here, not the
        // depth buffer.
        if ((clearColor >> 24) > 0)
            frame::Dev->Clear(0, nullptr, D3DCLEAR_TARGET, clearColor, 1.0f, 0);
        screen->Draw3D();
        gfx2d::g_Canvas->BeginFrame();
        screen->Draw2D();
        // Drawn after the top screen's own 2D content, so the text lies over everything else.
        if (g_DebugMode && i + 1 == m_Screens.size())
            DrawDebugInfo();
        // Ends this screen's 2D work before the next screen draws in 3D. The action begun after it
        // is left open when the loop ends.
        gfx2d::g_Canvas->EndAction();
        gfx2d::g_Canvas->BeginAction();
    }
    // The device holds a reference to each texture that is set, so leaving one bound would keep it
    // alive after its owner releases it.
    for (DWORD stage = 0; stage < 4; ++stage)
        frame::Dev->SetTexture(stage, nullptr);
    hr = frame::Dev->EndScene();
    if (FAILED(hr))
        throw common::DirectXError(hr, L"frame::Dev->EndScene()", SOURCE, __LINE__);
}

void Application::DrawDebugInfo()
{
    gfx2d::Canvas& canvas = *gfx2d::g_Canvas;
    canvas.SetColor(0xFFFFFFFF);
    canvas.SetFont(m_MainFont);
    const float fps = frame::g_Fps;
    // At 50 frames per second the frame time reads 1000 / 50 = 20 ms; a rate of 0 shows 0 instead
    // of dividing by it.
    const std::wstring line = (common::Formatter(L"FPS=#, Frame=#ms, DrawCalls=#, Triangles=#") % fps %
                               (fps > 0.0f ? 1000.0f / fps : 0.0f) % frame::g_LastDrawCalls % frame::g_LastTriangles)
                                  .str();
    // The rectangle has no size: it only gives the corner at 4, 4, and DT_NOCLIP lets the text run
    // beyond it.
    canvas.DrawText_(common::RECTF{4.0f, 4.0f, 4.0f, 4.0f}, DT_NOCLIP, line.c_str(),
                     static_cast<unsigned int>(line.size()));
}

void Application::PlayMusic(const std::wstring& name)
{
    // The cast also gives null for a resource that is not a sound. Either way the music falls
    // silent and no error is raised.
    sound::Sound* track = dynamic_cast<sound::Sound*>(res::g_ResManager->GetResource(name));
    if (track == nullptr) {
        StopMusic();
        return;
    }
    // The track already playing goes on without starting again, so screens may ask for the same
    // music repeatedly.
    if (track == m_CurrentMusic)
        return;
    StopMusic();
    m_CurrentMusic = track;
    StartTrack(track);
    // While the credits track plays, the new track becomes the current one but is silenced at
    // once; StopCreditsMusic resumes it later.
    if (m_CreditsMusic != nullptr) {
        if (audiere::OutputStream* stream = track->GetStream())
            stream->stop();
    }
}

// Leaves a credits track alone; only the current track is released.
void Application::StopMusic()
{
    if (m_CurrentMusic == nullptr)
        return;
    ReleaseTrack(m_CurrentMusic);
    m_CurrentMusic = nullptr;
}

void Application::PlayMenuMusic()
{
    PlayMusic(L"Music_Menu");
}

// Titleset 2 plays "Music_2"; a titleset without such a track gets silence from PlayMusic.
void Application::PlayLevelMusic(std::uint32_t titleset)
{
    PlayMusic((common::Formatter(L"Music_#") % titleset).str());
}

void Application::PlayCreditsMusic()
{
    if (m_CreditsMusic != nullptr)
        return;
    sound::Sound* track = dynamic_cast<sound::Sound*>(res::g_ResManager->GetResource(L"Music_Credits"));
    if (track == nullptr)
        return;
    // The current track is only interrupted: it keeps its lock and stays in m_CurrentMusic, so
    // that StopCreditsMusic can resume it. Without a credits track the function has already
    // returned and the music plays on.
    if (m_CurrentMusic != nullptr) {
        if (audiere::OutputStream* stream = m_CurrentMusic->GetStream())
            stream->stop();
    }
    m_CreditsMusic = track;
    StartTrack(track);
}

void Application::StopCreditsMusic()
{
    if (m_CreditsMusic == nullptr)
        return;
    ReleaseTrack(m_CreditsMusic);
    m_CreditsMusic = nullptr;
    // This may be another track than the one the credits interrupted, if PlayMusic was called
    // meanwhile, or none after StopMusic.
    if (m_CurrentMusic != nullptr)
        m_CurrentMusic->Resume();
}
