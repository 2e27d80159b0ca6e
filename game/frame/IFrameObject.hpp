// What the framework tells the objects registered with it about the window and
// the Direct3D device. Events that build state arrive in registration order,
// events that tear it down in reverse order (FrameObjects.hpp).
#pragma once

#include <cstdint>

namespace frame {

class IFrameObject {
public:
    virtual ~IFrameObject() = default;

    // Once, after the device has been created.
    virtual void OnCreate() {}
    // Once, when the window closes or the run fails after creation; the device
    // is already gone.
    virtual void OnDestroy() {}
    // The device was lost or is about to be reset: release default-pool objects.
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}
    virtual void OnRestore() {}
    // The window was minimised or the device lost.
    virtual void OnMinimize() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // The framework pause count returned to 0 or left it (menu loop, moving the
    // window, device resets).
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual void OnTimer(std::uint32_t /*timerId*/) {}
};

} // namespace frame
