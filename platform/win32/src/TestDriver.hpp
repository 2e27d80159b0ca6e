// A test program's remote control of a child process: with the environment
// variable WIN32LAYER_DRIVER = "<read fd>,<write fd>" (two pipe ends the child
// inherited), the message loop stops at every frame (when PeekMessageW with
// PM_REMOVE finds nothing for the thread), writes the line
// "frame <number> cursor <0|1>" and takes command lines until "frame <µs>":
//   down <SDL key name>, up <SDL key name>   a key pressed or released
//   text <UTF-8 text>                        typed text, 1 to 31 bytes
//   move <x> <y>                             the mouse to a client position
//   press <1|2|3> <x> <y>, release ...       a mouse button there
//   frame <microseconds>                     the clock on by 1 to 1000000 µs; the frame runs
// The clock (QueryPerformanceCounter and the tick counts) then starts at 0 and
// moves only by those steps. A line that is not a command, or the end of the
// commands, writes "error <reason>" (when it can) and posts WM_QUIT with the
// exit code 3; the driver is then off. Without the variable nothing changes; a
// malformed one is reported on the standard error and ignored.
#pragma once

#include <string>

namespace win32 {

class TestDriver {
public:
    static bool IsOn();
    // At the loop's idle point: true when a stop was made (the commands may
    // have queued messages); false when the frame is to run now.
    static bool TakeFrameStop();

private:
    static void RunCommands();
    static bool Apply(const std::string& line, bool& frameEnd);
    static void Stop(const std::string& reason);
};

} // namespace win32
