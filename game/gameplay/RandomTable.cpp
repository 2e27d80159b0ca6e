/*
 * Holds a fixed table of fractions and turns one entry of it into a list index. No state is kept
 * between calls: the same length, salt and attempt give the same index, so a caller wanting
 * another pick has to change one of them.
 */
#include "game/gameplay/RandomTable.hpp"

#include <cmath>

const std::array<float, RANDOM_TABLE_SIZE> g_RandomTable = {
    0.919736f, 0.305094f,  0.0208441f, 0.605945f,  0.44319f,   0.146458f,   0.76278f,   0.528336f,  0.676595f,  0.214301f,
    0.833399f, 0.997833f,  0.37315f,   0.0885037f, 0.714835f,  0.87286f,    0.487899f,  0.264931f,  0.957305f,  0.567492f,
    0.643178f, 0.794427f,  0.406964f,  0.0525834f, 0.335887f,  0.118015f,   0.185827f,  0.739921f,  0.894559f,  0.240577f,
    0.465804f, 0.586474f,  0.694205f,  0.625568f,  0.0719626f, 0.00463881f, 0.93582f,   0.164312f,  0.546831f,  0.388989f,
    0.280923f, 0.352916f,  0.426099f,  0.979339f,  0.855708f,  0.507614f,   0.81634f,   0.660543f,  0.0367138f, 0.322001f,
    0.252602f, 0.780908f,  0.133732f,  0.103427f,  0.227821f,  0.727378f,   0.1995f,    0.907102f,  0.576495f,  0.496841f,
    0.557146f, 0.806116f,  0.752403f,  0.36195f,   0.948119f,  0.844874f,   0.294046f,  0.454604f,  0.883755f,  0.518418f,
    0.703299f, 0.968993f,  0.596851f,  0.478439f,  0.615375f,  0.173589f,   0.0624409f, 0.537614f,  0.416211f,  0.988372f,
    0.382153f, 0.635884f,  0.207587f,  0.928922f,  0.0137028f, 0.683432f,   0.0281381f, 0.314188f,  0.825678f,  0.155858f,
    0.863887f, 0.110508f,  0.651326f,  0.772576f,  0.43614f,   0.328715f,   0.669637f,  0.272896f,  0.0793481f, 0.125278f,
};

std::optional<std::uint32_t> PickRandomIndex(std::uint32_t length, std::uint32_t salt, std::uint32_t attempt)
{
    // length - 1 of an empty list would wrap round to the largest index.
    if (length == 0)
        return std::nullopt;
    // Salt 3 with attempt 2 reads entry 32. Attempt 10 of salt 3 reads the same entry as attempt 0
    // of salt 4, and the remainder wraps larger sums back into the table.
    const float r = g_RandomTable[(salt * 10 + attempt) % RANDOM_TABLE_SIZE];
    // Rounds to the nearest index: entry 32 is 0.694205, so a length of 5 gives floor(0.694205 * 4
    // + 0.5) = 3. The first and last index each get about half the share of an inner one.
    return static_cast<std::uint32_t>(std::floor(r * static_cast<float>(length - 1) + 0.5f));
}
