// Turns SDL events into window messages: input is posted to the queue, window
// changes are sent to the window procedure at once, as Windows sends them.
#pragma once

#include <windows.h>

union SDL_Event;

namespace win32 {

class MessageTranslator {
public:
    // Takes one event from SDL's queue and translates it; false when SDL's queue
    // is empty (or SDL video was never started).
    static bool TranslateNext();
    static void Translate(const SDL_Event& event);
};

} // namespace win32
