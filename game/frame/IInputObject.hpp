// Keyboard and mouse input as the framework hands it out: offered to the
// registered input objects in order until one of them handles it. Points are in
// the 2D space (Framework.hpp), not in client pixels.
#pragma once

#include <cstdint>

#include "Common/MathTypes.hpp"

namespace frame {

enum class MouseButton : std::uint32_t { Left = 0, Middle = 1, Right = 2 };
enum class MouseAction : std::uint32_t { Press = 0, Release = 1, DoubleClick = 2 };

class IInputObject {
public:
    // Each returns true when the object handled the event.
    // Virtual-key codes as the key messages give them; auto-repeat comes as
    // further key-downs.
    virtual bool OnKeyDown(std::uint32_t /*key*/) { return false; }
    virtual bool OnKeyUp(std::uint32_t /*key*/) { return false; }
    // One UTF-16 code unit.
    virtual bool OnChar(wchar_t /*ch*/) { return false; }
    // In relative-mouse mode the point is the movement since the last event.
    virtual bool OnMouseMove(const common::VEC2& /*pos*/) { return false; }
    virtual bool OnMouseButton(const common::VEC2& /*pos*/, MouseButton /*button*/, MouseAction /*action*/)
    {
        return false;
    }
    // Lines scrolled, positive when the wheel turns away from the user.
    virtual bool OnMouseWheel(const common::VEC2& /*pos*/, float /*lines*/) { return false; }

protected:
    // Input objects are never deleted through this interface.
    ~IInputObject() = default;
};

} // namespace frame
