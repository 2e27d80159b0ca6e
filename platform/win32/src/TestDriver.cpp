/*
 * Lets another process steer the message loop over two pipes, with every idle point of the loop as
 * a possible stopping place. The first use of State() reads the environment once, and the
 * DRIVER_STATE made there is shared by everything below. TakeFrameStop alternates between a stop
 * and a running frame; a stop goes to RunCommands, which reports the frame, then reads lines and
 * hands each to Apply. Apply turns a line into a synthetic SDL event or a clock step. A failure on
 * the way ends in Stop, which closes the pipes and queues the quit message.
 */
#include "TestDriver.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <win32_layer.h>

#include "MessageQueue.hpp"
#include "Window.hpp"
#include "WindowActivation.hpp"
#include "WindowSystem.hpp"

namespace win32 {
namespace {

// Counted in bytes without the newline: a line of 256 bytes is accepted, the 257th byte ends the
// driver.
constexpr std::size_t MaxLine = 256;
constexpr long MaxStepMicroseconds = 1000000;
constexpr int StoppedExitCode = 3;
// The counter's ticks per microsecond (it runs at 10 MHz).
constexpr LONGLONG TicksPerMicrosecond = 10;

// The descriptors belong to the driver once Open has accepted them, and Stop closes them. They
// mean nothing while on is false.
struct DRIVER_STATE {
    bool on = false;
    int in = -1;
    int out = -1;
    // True between a stop and the idle point after it, where the frame is let through.
    bool waiting = false;
    unsigned long frame = 0;
};

// Sockets count too, so a socket pair works as well as pipes. A closed or unknown descriptor fails
// in fstat and gives false.
bool IsPipe(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

// A whole decimal number in [low, high], nothing else.
std::optional<long> ParseNumber(const std::string& text, long low, long high)
{
    // Nine digits at most keep the value below 1000000000, which fits even a 32-bit long, so
    // std::stol cannot throw. Signs, spaces and an empty text are refused here as well.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long value = std::stol(text);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Runs once, from State(). It must not call State() itself, since that static is still being
// initialised at this point.
DRIVER_STATE Open()
{
    DRIVER_STATE state;
    const char* spec = std::getenv("WIN32LAYER_DRIVER");
    if (!spec)
        return state;
    const std::string text = spec;
    const std::size_t comma = text.find(',');
    // Without a comma, find gives npos and substr takes the whole text; the missing second number
    // then makes the check below fail. "5,6" gives in 5 and out 6, while "5,6,7" fails because
    // "6,7" is not a number.
    const std::optional<long> in = ParseNumber(text.substr(0, comma), 0, 1023);
    const std::optional<long> out =
        comma == std::string::npos ? std::nullopt : ParseNumber(text.substr(comma + 1), 0, 1023);
    if (!in || !out || *in == *out || !IsPipe(static_cast<int>(*in)) || !IsPipe(static_cast<int>(*out))) {
        std::fprintf(stderr, "WIN32LAYER_DRIVER ignored: not two pipe descriptors \"<read>,<write>\".\n");
        return state;
    }
    // A test that went away must not end the child by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    state.on = true;
    state.in = static_cast<int>(*in);
    state.out = static_cast<int>(*out);
    // Freezes the counter at 0 before the first frame, so readings depend on the commands and not
    // on how long start-up took.
    Win32Layer_SetTestPerformanceCounter(true, 0);
    return state;
}

DRIVER_STATE& State()
{
    static DRIVER_STATE state = Open();
    return state;
}

// write may take just a part of the text, so the loop goes on from done until the rest is out.
// With SIGPIPE ignored, a closed reader shows up here as a failed write.
bool WriteAll(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(State().out, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The next line without its end; none at the end of the input, on a read
// error or when the line is longer than the limit (then `tooLong`).
std::optional<std::string> ReadLine(bool& tooLong)
{
    std::string line;
    for (;;) {
        char ch = 0;
        // One byte at a time, so nothing after the newline is taken from the pipe and no buffer
        // has to survive between calls. A last line without a newline is dropped when the input
        // ends.
        const ssize_t n = read(State().in, &ch, 1);
        if (n <= 0)
            return std::nullopt;
        if (ch == '\n')
            return line;
        if (line.size() == MaxLine) {
            tooLong = true;
            return std::nullopt;
        }
        line.push_back(ch);
    }
}

// The window id put into the synthetic events. It is 0 when no window is active, and the event is
// queued all the same.
Uint32 ActiveSdlId()
{
    const std::shared_ptr<Window> active = Window::Find(WindowActivation::Active());
    return active ? SDL_GetWindowID(active->Sdl()) : 0;
}

bool PushKey(const std::string& name, bool down)
{
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = ActiveSdlId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    // The key code follows from the scancode through SDL's current keyboard layout, so the same
    // command can give another symbol under another layout.
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    // SDL_PushEvent returns 1 when the event was queued. An event dropped by a filter gives 0 and
    // so counts as a bad command.
    return SDL_PushEvent(&e) == 1;
}

bool PushText(const std::string& text)
{
    SDL_Event e{};
    // The event holds the text in a fixed array, and one byte is kept for the terminating zero.
    if (text.empty() || text.size() >= sizeof(e.text.text))
        return false;
    // Control characters are refused. The cast matters where char is signed: bytes from 0x80 up,
    // which are parts of UTF-8 sequences, would otherwise be negative and fail the test.
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return false;
    e.type = SDL_TEXTINPUT;
    e.text.windowID = ActiveSdlId();
    SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
    return SDL_PushEvent(&e) == 1;
}

// "<x> <y>" within the range SDL's events carry.
std::optional<SDL_Point> ParsePoint(std::istringstream& words)
{
    std::string x;
    std::string y;
    std::string rest;
    // The last read has to fail: "10 20" is a point, "10 20 30" is not.
    if (!(words >> x >> y) || (words >> rest))
        return std::nullopt;
    const std::optional<long> px = ParseNumber(x, 0, 32767);
    const std::optional<long> py = ParseNumber(y, 0, 32767);
    if (!px || !py)
        return std::nullopt;
    return SDL_Point{static_cast<int>(*px), static_cast<int>(*py)};
}

bool PushMotion(SDL_Point at)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = ActiveSdlId();
    e.motion.x = at.x;
    e.motion.y = at.y;
    return SDL_PushEvent(&e) == 1;
}

bool PushButton(long button, bool down, SDL_Point at)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = ActiveSdlId();
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return SDL_PushEvent(&e) == 1;
}

} // namespace

bool TestDriver::IsOn()
{
    return State().on;
}

// Two idle points make one frame. The first one runs the commands and returns true, so the loop
// looks at its queue again and handles what they queued; the next one clears waiting and returns
// false, so the frame runs. Nothing happens before the window system has started.
bool TestDriver::TakeFrameStop()
{
    DRIVER_STATE& state = State();
    if (!state.on || !WindowSystem::IsStarted())
        return false;
    if (state.waiting) {
        state.waiting = false;
        return false;
    }
    state.waiting = true;
    RunCommands();
    // True even when RunCommands ended the driver, so the loop gets to see the quit message.
    return true;
}

void TestDriver::RunCommands()
{
    DRIVER_STATE& state = State();
    ++state.frame;
    std::ostringstream status;
    status << "frame " << state.frame << " cursor " << (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? 1 : 0) << '\n';
    if (!WriteAll(status.str())) {
        // The other end is gone, so there is nobody to send a reason to.
        Stop("");
        return;
    }
    for (;;) {
        bool tooLong = false;
        const std::optional<std::string> line = ReadLine(tooLong);
        if (!line) {
            Stop(tooLong ? "line too long" : "end of commands");
            return;
        }
        bool frameEnd = false;
        if (!Apply(*line, frameEnd)) {
            Stop("bad command: " + *line);
            return;
        }
        // Commands up to here were queued in order, and the clock has moved. Further lines stay in
        // the pipe for the next stop.
        if (frameEnd)
            return;
    }
}

bool TestDriver::Apply(const std::string& line, bool& frameEnd)
{
    const std::size_t space = line.find(' ');
    if (space == std::string::npos)
        return false;
    const std::string verb = line.substr(0, space);
    // Everything after the first space is kept as it is, so key names with spaces such as "Left
    // Shift" work and typed text keeps its own spaces.
    const std::string argument = line.substr(space + 1);
    if (verb == "down" || verb == "up")
        return PushKey(argument, verb == "down");
    if (verb == "text")
        return PushText(argument);
    std::istringstream words(argument);
    if (verb == "move") {
        const std::optional<SDL_Point> at = ParsePoint(words);
        return at && PushMotion(*at);
    }
    if (verb == "press" || verb == "release") {
        std::string button;
        words >> button;
        const std::optional<long> number = ParseNumber(button, 1, 3);
        // Goes on in the same stream after the button: "press 1 40 50" gives button 1 and the
        // point 40, 50. A missing button leaves an empty string, which ParseNumber refuses.
        const std::optional<SDL_Point> at = ParsePoint(words);
        return number && at && PushButton(*number, verb == "press", *at);
    }
    if (verb == "frame") {
        const std::optional<long> step = ParseNumber(argument, 1, MaxStepMicroseconds);
        if (!step)
            return false;
        // "frame 16667" moves the counter by 166670 ticks. The largest step, 1000000, is 10000000
        // ticks or one second.
        Win32Layer_AdvanceTestPerformanceCounter(*step * TicksPerMicrosecond);
        frameEnd = true;
        return true;
    }
    return false;
}

// The error line has to go out before the pipes are closed. Clearing on makes TakeFrameStop return
// false from then on, so the closed descriptors are not used again.
void TestDriver::Stop(const std::string& reason)
{
    DRIVER_STATE& state = State();
    if (!reason.empty())
        WriteAll("error " + reason + "\n");
    close(state.in);
    close(state.out);
    state.on = false;
    MessageQueue::PostQuit(StoppedExitCode);
}

} // namespace win32
