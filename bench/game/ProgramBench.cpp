// The built program as a player runs it, in a child process under the layer's
// test driver, headless on the software renderer at 1024 x 768 without
// vertical sync: the seconds from the start to the end of the first intro
// frame, the seconds of the frame that loads the first level, the median and
// 99th percentile of the frame times over 30 game seconds of that level
// played (invincible, the hero turning every second), and the peak resident
// memory. A frame's time is from the driver letting it run to its next stop.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/platform/win32/DrivenChild.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int FRAME_MICROSECONDS = 15625;
constexpr int SETTLE_FRAMES = 64;
constexpr int LEVEL_FRAMES = 64 * 30;


class Run {
public:
    explicit Run(const fs::path& home)
        : m_Child(TIDEWICK_PROGRAM, {},
                  {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                   "XDG_DATA_HOME=" + (home / "data").string(), "SDL_VIDEODRIVER=offscreen",
                   "SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1", "GALLIUM_DRIVER=llvmpipe",
                   "TIDEWICK_NO_SHELL_OPEN=1"},
                  (home / "console.txt").string())
    {
    }

    // Lets the standing frame run with the commands; its seconds until the next stop.
    std::optional<double> Frame(const std::vector<std::string>& commands = {})
    {
        std::vector<std::string> lines = commands;
        lines.push_back("frame " + std::to_string(FRAME_MICROSECONDS));
        const Clock::time_point start = Clock::now();
        if (!m_Child.Send(lines))
            return std::nullopt;
        const std::optional<std::string> status = m_Child.ReadLine();
        if (!status || status->rfind("frame ", 0) != 0)
            return std::nullopt;
        m_CursorShown = status->back() == '1';
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    bool Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Frame())
                return false;
        return true;
    }

    std::optional<double> Tap(const std::string& key) { return Frame({"down " + key, "up " + key}); }

    win32test::DrivenChild m_Child;
    bool m_CursorShown = false;
};

// The shipped defaults (a 1024 x 768 window) without the vertical sync, which
// would measure the display instead of the frame.
bool WriteConfig(const fs::path& folder)
{
    std::ifstream defaults(fs::path(TIDEWICK_PROGRAM_DIR) / "Config.Defaults.cfg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(defaults)), std::istreambuf_iterator<char>());
    const auto replace = [&bytes](const std::string& from, const std::string& to) {
        const auto wide = [](const std::string& text) {
            std::string out;
            for (const char ch : text)
                out += std::string{ch, '\0'};
            return out;
        };
        const std::size_t at = bytes.find(wide(from));
        if (at == std::string::npos)
            return false;
        bytes.replace(at, wide(from).size(), wide(to));
        return true;
    };
    if (!replace("PresentationInverval = ONE", "PresentationInverval = IMMEDIATE") ||
        !replace("FlushMode = Event", "FlushMode = None"))
        return false;
    fs::create_directories(folder);
    std::ofstream(folder / "Config.cfg", std::ios::binary) << bytes;
    return true;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values.at(index);
}

void BM_ProgramPlaysTheFirstLevel(benchmark::State& state)
{
    const fs::path home = fs::temp_directory_path() / "tidewick-program-bench";
    for (auto _ : state) {
        fs::remove_all(home);
        if (!WriteConfig(home / "config" / "Tidewick 2")) {
            state.SkipWithError("the shipped defaults have no vertical sync setting");
            return;
        }
        const Clock::time_point started = Clock::now();
        Run run(home);
        // The first stop comes before the first frame; the second after it.
        if (!run.m_Child.Started() || !run.m_Child.ReadLine() || !run.Frame()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const double startSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        std::optional<double> loadSeconds;
        if (!run.Frames(SETTLE_FRAMES) || !run.Tap("Return") || !run.Frames(SETTLE_FRAMES) ||
            !run.Frame({"text Bench"}) || !run.Tap("Return") || !run.Frames(SETTLE_FRAMES) ||
            !run.Frame({"down Left Ctrl", "down Left Shift"}) || !run.Tap("P") ||
            !run.Frame({"up Left Shift", "up Left Ctrl"}) ||
            !run.Tap("Return") || !run.Frames(SETTLE_FRAMES) || !(loadSeconds = run.Tap("Return")) ||
            run.m_CursorShown) {
            state.SkipWithError("the program did not reach the first level");
            return;
        }
        const char* const turns[] = {"Left", "Up", "Right", "Down"};
        std::vector<double> frames;
        for (int i = 0; i < LEVEL_FRAMES; ++i) {
            std::vector<std::string> keys;
            if (i % 64 == 0)
                keys = {std::string("down ") + turns[(i / 64) % 4], std::string("up ") + turns[(i / 64) % 4]};
            const std::optional<double> seconds = run.Frame(keys);
            if (!seconds) {
                state.SkipWithError("the program ended in the level");
                return;
            }
            frames.push_back(*seconds);
        }
        // Escape, then up from the first button to the exit, and its query.
        if (!run.Tap("Escape") || !run.Frames(SETTLE_FRAMES) || !run.Tap("Up") || !run.Tap("Return") ||
            !run.Frames(SETTLE_FRAMES)) {
            state.SkipWithError("the program did not reach the exit query");
            return;
        }
        run.m_Child.Send({"down Return", "up Return", "frame " + std::to_string(FRAME_MICROSECONDS)});
        while (run.m_Child.ReadLine())
            run.m_Child.Send({"frame " + std::to_string(FRAME_MICROSECONDS)});
        if (run.m_Child.Wait() != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        state.counters["start_s"] = startSeconds;
        state.counters["level_load_s"] = *loadSeconds;
        state.counters["frame_median_ms"] = Percentile(frames, 0.5) * 1000.0;
        state.counters["frame_p99_ms"] = Percentile(frames, 0.99) * 1000.0;
        state.counters["peak_rss_MB"] = static_cast<double>(run.m_Child.PeakKilobytes()) / 1024.0;
    }
    fs::remove_all(home);
}

BENCHMARK(BM_ProgramPlaysTheFirstLevel)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
