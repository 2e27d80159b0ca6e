// The layer object behind an HWND: its class, styles and state, and the SDL
// window it owns. Windows live in a registry keyed by handle; a handle whose
// window was destroyed finds nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

struct SDL_Window;

namespace win32 {

struct WINDOW_CLASS {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

enum class ShowState { Normal, Minimized, Maximized };

class Window {
public:
    Window(std::shared_ptr<const WINDOW_CLASS> windowClass, std::shared_ptr<SDL_Window> sdlWindow);

    static std::shared_ptr<Window> Find(HWND hWnd);
    // As Find, but sets ERROR_INVALID_WINDOW_HANDLE when nothing is found.
    static std::shared_ptr<Window> Get(HWND hWnd);
    static std::shared_ptr<Window> FindBySdlId(unsigned sdlWindowId);
    static HWND Add(std::shared_ptr<Window> window);
    static void Remove(HWND hWnd);
    static std::vector<std::shared_ptr<Window>> All();

    static std::shared_ptr<const WINDOW_CLASS> FindClass(LPCWSTR name);
    static ATOM RegisterClass(const WNDCLASSW& wc);
    static BOOL UnregisterClass(LPCWSTR name);

    HWND Handle() const { return m_Handle; }
    const WINDOW_CLASS& Class() const { return *m_Class; }
    SDL_Window* Sdl() const { return m_Sdl.get(); }
    const std::shared_ptr<SDL_Window>& SharedSdl() const { return m_Sdl; }

    // Calls the window procedure (the caller keeps the window alive).
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam);

    // The style with the visibility and show-state bits as they are now.
    DWORD Style() const;
    void SetStyle(DWORD style);
    DWORD ExStyle() const { return m_ExStyle; }
    void SetExStyle(DWORD exStyle) { m_ExStyle = exStyle; }

    POINT ClientOrigin() const;
    SIZE ClientSize() const;
    RECT FrameRect() const;
    void MoveFrame(int x, int y);
    void ResizeFrame(int cx, int cy);

    bool Visible() const { return m_Visible; }
    void Show(bool visible);
    ShowState State() const { return m_State; }
    // Minimises, maximises or restores the SDL window; with fromSystem the SDL
    // window has already changed and only the layer's state follows.
    void ChangeState(ShowState state, bool fromSystem = false);

    // Sends WM_SIZE for the current state and size unless that was the last one
    // sent, so SDL's later echo of a change the layer made itself stays silent.
    void ReportSize();
    void ReportMove();

    void Invalidate(bool erase);
    void Validate();
    bool NeedsPaint() const;
    bool TakeErase();

    WNDPROC Proc() const { return m_Proc; }
    void SetProc(WNDPROC proc) { m_Proc = proc; }
    LONG_PTR UserData() const { return m_UserData; }
    void SetUserData(LONG_PTR data) { m_UserData = data; }
    LONG_PTR Id() const { return m_Id; }
    void SetId(LONG_PTR id) { m_Id = id; }
    const std::wstring& Title() const { return m_Title; }
    void SetTitle(std::wstring title);

    unsigned DeactivationCount() const { return m_Deactivations; }
    void CountDeactivation() { ++m_Deactivations; }

    // Destroying: WM_DESTROY is on its way (a second DestroyWindow does nothing);
    // destroyed: the procedure is called no more.
    bool Destroying() const { return m_Destroying; }
    void MarkDestroying() { m_Destroying = true; }
    bool Destroyed() const { return m_Destroyed; }
    void MarkDestroyed() { m_Destroyed = true; }

private:
    void ApplyDecorations();

    HWND m_Handle = nullptr;
    std::shared_ptr<const WINDOW_CLASS> m_Class;
    std::shared_ptr<SDL_Window> m_Sdl;
    WNDPROC m_Proc;
    DWORD m_Style = 0;
    DWORD m_ExStyle = 0;
    LONG_PTR m_UserData = 0;
    LONG_PTR m_Id = 0;
    std::wstring m_Title;
    bool m_Visible = false;
    ShowState m_State = ShowState::Normal;
    bool m_UpdatePending = false;
    bool m_ErasePending = false;
    bool m_SizeReported = false;
    WPARAM m_LastSizeType = 0;
    SIZE m_LastSize = {0, 0};
    bool m_MoveReported = false;
    POINT m_LastMove = {0, 0};
    unsigned m_Deactivations = 0;
    bool m_Destroying = false;
    bool m_Destroyed = false;
};

// The frame around a client area of the given style (negative left and top).
RECT FrameInsets(DWORD style, DWORD exStyle, bool menu);

} // namespace win32
