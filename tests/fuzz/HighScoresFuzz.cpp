// The high-score file: a file that loads must save to one that loads back to
// the same tables.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/app/GameConstants.hpp"
#include "game/app/HighScores.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

constexpr std::uint32_t TITLESETS = 2;
constexpr std::uint32_t LEVELS = 3;

bool SameTables(const HighScores& a, const HighScores& b)
{
    for (std::uint32_t t = 0; t < TITLESETS; t++) {
        for (std::uint32_t l = 0; l < LEVELS; l++) {
            if (a.GetEntryCount(t, l) != b.GetEntryCount(t, l))
                return false;
            for (std::uint32_t i = 0; i < a.GetEntryCount(t, l); i++) {
                const HIGH_SCORE_ENTRY& x = a.GetEntry(t, l, i);
                const HIGH_SCORE_ENTRY& y = b.GetEntry(t, l, i);
                if (x.Time != y.Time || x.Score != y.Score || x.Name != y.Name)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TitlesetCount = TITLESETS;
    LevelCount = LEVELS;
    MaxHighScoreCount = 3;
    // No file of that name in the shared folder: each input starts from empty tables.
    HighScoresFileName = L"FuzzHighScores.dat";
    const std::wstring path = fuzz::WriteScratchFile("HighScores.dat", data, size);
    HighScores scores;
    if (!scores.LoadFromFile(path))
        return 0;
    const std::wstring saved = (fuzz::ScratchFolder() / "Saved.dat").wstring();
    scores.SaveToFile(saved);
    HighScores again;
    if (!again.LoadFromFile(saved) || !SameTables(scores, again))
        std::abort();
    return 0;
}
