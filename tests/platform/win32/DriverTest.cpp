// The layer's test driver over a child with a window and a frame loop: a
// status line before every frame, the commands' keys, text and mouse reaching
// the window before that frame, the clock moving only by the frames' steps;
// bad commands and the end of the commands stop the child with exit code 3,
// and a malformed variable leaves it undriven.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.hpp"
#include "DrivenChild.hpp"

namespace {

namespace fs = std::filesystem;

// The folder comes from an environment variable, or is the current directory when that is unset. A
// name may be used again: DrivenChild opens the file with O_TRUNC, so a new child starts it empty.
fs::path OutputFile(const std::string& name)
{
    const char* tmp = std::getenv("TIDEWICK_TEST_TMP");
    const fs::path folder = fs::path(tmp != nullptr ? tmp : ".") / "driver";
    fs::create_directories(folder);
    return folder / (name + ".txt");
}

// Read the child's output only after Wait, when it has ended and nothing more can be added. A file
// that cannot be opened gives an empty string, which then fails the comparison.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Child and test run in lockstep: the status line says the child stands before a frame, and Send
// lets it go on. Reading the line first pins down which frame gets which input.
TEST(Driver, FramesTakeTheirInputAndClockSteps)
{
    const fs::path output = OutputFile("frames");
    win32test::DrivenChild child(TIDEWICK_DRIVER_PROBE, {}, {}, output.string());
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.ReadLine(), "frame 1 cursor 1");
    ASSERT_TRUE(child.Send({"frame 1000"}));
    EXPECT_EQ(child.ReadLine(), "frame 2 cursor 1");
    // The two bytes C3 A9 are one character, U+00E9, so the window gets one WM_CHAR with 233 and
    // then 33 for the exclamation mark. Button 3 arrives as the right button.
    ASSERT_TRUE(child.Send({"down A", "up A", "text \xC3\xA9!", "move 10 20", "press 1 11 21", "release 1 12 22",
                            "press 3 5 6", "down H", "up H", "frame 15625"}));
    EXPECT_EQ(child.ReadLine(), "frame 3 cursor 0") << "the cursor hidden in the frame before";
    ASSERT_TRUE(child.Send({"frame 1000000"}));
    EXPECT_EQ(child.ReadLine(), "frame 4 cursor 0");
    // Escape destroys the window, and the probe takes WM_QUIT from the queue before it prints
    // another frame. So this step of 1 never shows in the output, which would otherwise end in
    // 10166260.
    ASSERT_TRUE(child.Send({"down Escape", "frame 1"}));
    EXPECT_EQ(child.ReadLine(), std::nullopt) << "the child ended";
    EXPECT_EQ(child.Wait(), 0);
    // Counter ticks are tenths of a microsecond; the clock stood at 0 until the
    // first step. Keys without text give no characters (SDL's text input makes them).
    EXPECT_EQ(ReadAll(output), "frame 10000\n"
                               "keydown 65\nkeyup 65\nchar 233\nchar 33\n"
                               "move 10 20\nldown 11 21\nlup 12 22\nrdown 5 6\n"
                               "keydown 72\nkeyup 72\n"
                               "frame 166250\n"
                               "frame 10166250\n"
                               "keydown 27\nquit\n");
}

// A refused command ends the child, so every case needs a child of its own. The limits are tried
// from just outside: 1000001 is refused here, while the test above runs a frame of 1000000.
TEST(Driver, ABadCommandOrTheirEndStopsTheChild)
{
    const struct {
        std::string Line;
        std::string Error;
    } cases[] = {
        {"jump", "error bad command: jump"},
        {"down", "error bad command: down"},
        {"down NoSuchKey", "error bad command: down NoSuchKey"},
        {"text ", "error bad command: text "},
        {"text " + std::string(32, 'x'), "error bad command: text " + std::string(32, 'x')},
        {"text a\tb", "error bad command: text a\tb"},
        {"move 1", "error bad command: move 1"},
        {"move -1 2", "error bad command: move -1 2"},
        {"move 1 2 3", "error bad command: move 1 2 3"},
        {"press 4 1 1", "error bad command: press 4 1 1"},
        {"release x 1 1", "error bad command: release x 1 1"},
        {"frame 0", "error bad command: frame 0"},
        {"frame 1000001", "error bad command: frame 1000001"},
        {"frame 12x", "error bad command: frame 12x"},
        {"frame 99999999999999999999", "error bad command: frame 99999999999999999999"},
        {std::string(300, 'a'), "error line too long"},
        {"", "error bad command: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        win32test::DrivenChild child(TIDEWICK_DRIVER_PROBE, {}, {}, OutputFile("bad").string());
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.ReadLine(), "frame 1 cursor 1");
        ASSERT_TRUE(child.Send({c.Line}));
        EXPECT_EQ(child.ReadLine(), c.Error);
        // After the error line the status pipe must end; a further frame line here would mean the
        // child had gone on after the bad command.
        EXPECT_EQ(child.ReadLine(), std::nullopt);
        EXPECT_EQ(child.Wait(), 3);
    }
    win32test::DrivenChild ended(TIDEWICK_DRIVER_PROBE, {}, {}, OutputFile("ended").string());
    ASSERT_TRUE(ended.Started());
    EXPECT_EQ(ended.ReadLine(), "frame 1 cursor 1");
    // The test's end of the pipe is close-on-exec, so the child holds no copy of it and sees the
    // end of its commands as soon as this closes.
    ended.CloseCommands();
    EXPECT_EQ(ended.ReadLine(), "error end of commands");
    EXPECT_EQ(ended.Wait(), 3);
}

TEST(Driver, AMalformedVariableLeavesTheProcessUndriven)
{
    // Nobody answers status lines here, so a child that took one of these values for a valid pair
    // could wait for commands. "--frames 3" lets the undriven probe end by itself with exit code
    // 0.
    for (const char* spec : {"", "3", "3,", "3,3", "x,4", "500,501", "-1,4"}) {
        SCOPED_TRACE(spec);
        const win32test::CHILD_RESULT result =
            win32test::RunChild(TIDEWICK_DRIVER_PROBE, {"--frames", "3"}, {std::string("WIN32LAYER_DRIVER=") + spec});
        ASSERT_TRUE(result.Started);
        EXPECT_EQ(result.ExitCode, 0);
        std::istringstream lines(result.Output);
        std::string word;
        long long counter = 0;
        // Starting below zero lets the first counter pass even if it is 0; after that each must be
        // strictly greater.
        long long previous = -1;
        int frames = 0;
        while (lines >> word >> counter) {
            EXPECT_EQ(word, "frame");
            EXPECT_GT(counter, previous) << "the real clock runs";
            previous = counter;
            ++frames;
        }
        // The loop also ends without a single check when there is no output, so the count is what
        // proves that three frames ran.
        EXPECT_EQ(frames, 3);
    }
}

} // namespace
