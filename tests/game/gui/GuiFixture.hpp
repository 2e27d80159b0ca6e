// The framework's window and device with one input object standing in for the
// application: it offers every mouse event to the GUI system first and passes
// what the GUI does not take, and every key, to the top screen. Without a
// screen the fixture's recorder is the top screen. Events are real SDL events
// turned into window messages by the layer; the window is 800 x 600 unless a
// test opens it otherwise, so at 4:3 a pixel is one 2D unit.
#pragma once

#include <SDL.h>

#include "game/frame/BaseScreen.hpp"
#include "game/gui/GuiSystem.hpp"
#include "tests/game/frame/FrameworkFixture.hpp"

namespace guitest {

// A key as SDL reports it, with a name for the test's trace.
struct KEY {
    const char* Name;
    SDL_Scancode Scancode;
    SDL_Keycode Sym;
};

class GuiRouter : public frame::IInputObject {
public:
    explicit GuiRouter(frame::IInputObject& fallback) : m_Fallback(fallback) {}

    // Null gives the events to the fallback.
    void SetScreen(BaseScreen* screen) { m_Screen = screen; }

    bool OnKeyDown(std::uint32_t key) override { return Top().OnKeyDown(key); }
    bool OnKeyUp(std::uint32_t key) override { return Top().OnKeyUp(key); }
    bool OnChar(wchar_t ch) override { return Top().OnChar(ch); }
    bool OnMouseMove(const common::VEC2& pos) override
    {
        return GuiSystem::Instance().OnMouseMove(pos) || Top().OnMouseMove(pos);
    }
    bool OnMouseButton(const common::VEC2& pos, frame::MouseButton button, frame::MouseAction action) override
    {
        return GuiSystem::Instance().OnMouseButton(pos, button, action) || Top().OnMouseButton(pos, button, action);
    }
    bool OnMouseWheel(const common::VEC2& pos, float lines) override { return Top().OnMouseWheel(pos, lines); }

private:
    frame::IInputObject& Top() { return m_Screen != nullptr ? *m_Screen : m_Fallback; }

    frame::IInputObject& m_Fallback;
    BaseScreen* m_Screen = nullptr;
};

class GuiFixture : public frametest::FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        if (HasFatalFailure())
            return;
        frame::g_InputObjects.clear();
        frame::AddInputObject(&m_Router);
    }

    void TearDown() override
    {
        // The GUI system outlives the tests: nothing a test registered may stay.
        GuiSystem& gui = GuiSystem::Instance();
        EXPECT_EQ(gui.GetCount(), 0u) << "a GUI screen left registered";
        while (gui.GetCount() > 0)
            gui.RemoveAt(gui.GetCount() - 1);
        FrameworkFixture::TearDown();
    }

    void Press(int x, int y) { PushButton(SDL_BUTTON_LEFT, true, x, y); }
    void Release(int x, int y) { PushButton(SDL_BUTTON_LEFT, false, x, y); }
    void Tap(SDL_Scancode scancode, SDL_Keycode sym)
    {
        PushKey(scancode, sym, true);
        PushKey(scancode, sym, false);
    }

    GuiRouter m_Router{m_Object};
};

} // namespace guitest
