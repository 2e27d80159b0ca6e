// The demo run headless: it opens its window, runs the frames asked for, quits
// through its own Esc and exits 0.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct RESULT {
    int Status;
    std::string Output;
};

RESULT RunDemo(const std::string& arguments)
{
    RESULT result{-1, {}};
    FILE* pipe = popen((std::string(FRAME_DEMO_PATH) + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        result.Output += buffer.data();
    const int status = pclose(pipe);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(FrameDemo, RunsItsFramesAndQuitsOnItsOwnEsc)
{
    const RESULT result = RunDemo("--frames 40");
    EXPECT_EQ(result.Status, 0) << result.Output;
    EXPECT_NE(result.Output.find("Frames: 40\n"), std::string::npos) << result.Output;
}

TEST(FrameDemo, RefusesUnknownArguments)
{
    EXPECT_EQ(RunDemo("--fast").Status, 2);
    EXPECT_EQ(RunDemo("--frames x").Status, 2);
}

} // namespace
