/*
 * Builds each named effect from a short list of notes or, for the rocket, straight from filtered
 * noise. MakeEffect picks the branch by name, Notes plays the list into a non-looping mix, and
 * Finish turns that mix into mono samples at the wanted peak with faded ends. RocketLoop goes
 * round both, since a fade would break the seam of its loop. An unknown name gives an empty
 * vector, which the caller must test for.
 */
#include "tools/soundgen/SoundEffects.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetlib/AssetMath.hpp"
#include "tools/soundgen/AudioFiles.hpp"
#include "tools/soundgen/Synth.hpp"

namespace soundgen {

namespace {

using assetlib::Exp;

// The buffer's length comes from seconds and not from the notes, so a tail that runs past it is
// dropped by Mix::Add. In "Point" the second bell would ring until 0.06 + 0.08 + 0.5 = 0.64 s, but
// the buffer stops at 0.45 s and the fade in Finish covers the cut.
Mix Notes(double seconds, const std::vector<NOTE>& notes, std::uint32_t seed)
{
    Mix mix(static_cast<std::size_t>(seconds * SAMPLE_RATE), false);
    // The index shifts the seed so that two noise notes starting together do not share one noise
    // sequence.
    for (std::size_t i = 0; i < notes.size(); ++i)
        Play(mix, notes[i], seed + static_cast<std::uint32_t>(i));
    return mix;
}

// Short fades at both ends so that no effect starts or stops with a click.
std::vector<double> Finish(const Mix& mix, double peak)
{
    std::vector<double> out = mix.Mono();
    double top = 0.0;
    for (const double v : out)
        top = std::max(top, std::fabs(v));
    // Scaling to the peak means that the velocities within an effect set only the balance between
    // its notes. A silent mix stays at zero instead of being divided by zero.
    for (double& v : out)
        v *= top > 0.0 ? peak / top : 0.0;
    // 2 ms in and 10 ms out, whatever the sample rate.
    const std::size_t fadeIn = SAMPLE_RATE / 500, fadeOut = SAMPLE_RATE / 100;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double k = 1.0;
        if (i < fadeIn)
            k = static_cast<double>(i) / fadeIn;
        // Kept as a sum because out.size() - fadeOut would wrap round, being unsigned, for a sound
        // shorter than the fade.
        if (i + fadeOut > out.size())
            k *= static_cast<double>(out.size() - i) / fadeOut;
        out[i] *= k;
    }
    return out;
}

// The speed power-up's thrust: rumbling, bubbling noise whose every
// modulation completes whole cycles in the loop, filtered circularly, so the
// end runs straight into the start.
std::vector<double> RocketLoop()
{
    const std::size_t n = SAMPLE_RATE; // one second
    std::vector<double> noise(n), out(n);
    for (std::size_t i = 0; i < n; ++i)
        noise[i] = Noise(0x5A17u, i);
    double low = 0.0, band = 0.0;
    // The first pass only brings the two filters to the state they have at the end of the loop;
    // the second overwrites every sample. With a single pass the filters would start from zero and
    // the seam would be heard.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            low += (noise[i] - low) * 0.05;
            band += (noise[i] - band) * 0.3;
            const double t = static_cast<double>(i) / n;
            // Whole cycles per loop (8, 13, 3 and 55) bring each wave back to its starting phase
            // at the seam; a fraction would make it jump. The throb moves between 0.5 and 1.
            const double throb = 0.75 + 0.25 * Sine(t * 8.0);
            const double gurgle = 0.5 + 0.5 * Sine(t * 13.0 + 0.3 * Sine(t * 3.0));
            out[i] = (low * 2.2 + (band - low) * 0.35 * gurgle) * throb + 0.12 * Sine(t * 55.0) * throb;
        }
    double top = 0.0;
    for (const double v : out)
        top = std::max(top, std::fabs(v));
    for (double& v : out)
        v *= 0.6 / top;
    // Turned round so that it starts at its quietest sample: still seamless,
    // and starting or stopping the loop does not click.
    std::size_t quietest = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (std::fabs(out[i]) < std::fabs(out[quietest]))
            quietest = i;
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(quietest), out.end());
    return out;
}

} // namespace

std::vector<double> MakeEffect(const std::string& name)
{
    using I = INSTRUMENT;
    if (name == "Point") {
        Mix m = Notes(0.45, {{I::Bell, 0.0, 0.05, 88, 0.8, 0}, {I::Bell, 0.06, 0.08, 93, 0.7, 0}}, 1);
        return Finish(m, 0.6);
    }
    if (name == "Item") {
        Mix m = Notes(0.8, {{I::Bell, 0.0, 0.05, 79, 0.7, 0}, {I::Bell, 0.07, 0.05, 83, 0.7, 0}, {I::Bell, 0.14, 0.05, 86, 0.7, 0},
                            {I::Bell, 0.21, 0.2, 91, 0.8, 0}, {I::Pad, 0.0, 0.2, 67, 0.4, 0}},
                        2);
        return Finish(m, 0.7);
    }
    if (name == "Kotwica") {
        // The anchor: a low boom under a metallic clang.
        Mix m = Notes(1.0, {{I::Kick, 0.0, 0.3, 28, 1.0, 0}, {I::Bell, 0.0, 0.3, 58, 0.8, 0}, {I::Bell, 0.0, 0.3, 65.3, 0.5, 0},
                            {I::Snare, 0.0, 0.05, 60, 0.5, 0}},
                        3);
        return Finish(m, 0.8);
    }
    if (name == "Rakieta")
        return RocketLoop();
    if (name == "Teleport") {
        // Twelve bells 45 ms apart climb by whole tones from 72 to 94, the last starting at 0.495
        // s, over one pad and one bubble.
        std::vector<NOTE> notes;
        for (int i = 0; i < 12; ++i)
            notes.push_back({I::Bell, i * 0.045, 0.04, 72.0 + i * 2, 0.5, 0});
        notes.push_back({I::Pad, 0.0, 0.4, 60, 0.6, 0});
        notes.push_back({I::Bubble, 0.1, 0.3, 70, 0.5, 0});
        Mix m = Notes(1.2, notes, 4);
        return Finish(m, 0.7);
    }
    if (name == "Time") {
        Mix m = Notes(0.2, {{I::Marimba, 0.0, 0.02, 84, 0.9, 0}, {I::Hat, 0.0, 0.01, 90, 0.3, 0}}, 5);
        return Finish(m, 0.6);
    }
    if (name == "Defeat") {
        // A punchy pop and a falling blip: an enemy beaten.
        Mix m = Notes(0.6, {{I::Kick, 0.0, 0.05, 40, 0.9, 0}, {I::Pluck, 0.0, 0.05, 84, 0.7, 0}, {I::Pluck, 0.07, 0.1, 76, 0.7, 0},
                            {I::Bubble, 0.05, 0.15, 64, 0.6, 0}},
                        6);
        return Finish(m, 0.75);
    }
    if (name == "Defeated") {
        // Steps of 2.5 semitones (72, 69.5, 67, 64.5, 62) fall between the keys of a piano; MidiHz
        // accepts such fractions.
        std::vector<NOTE> notes;
        for (int i = 0; i < 5; ++i)
            notes.push_back({I::Lead, i * 0.14, 0.12, 72.0 - i * 2.5, 0.6, 0});
        notes.push_back({I::Bass, 0.0, 0.6, 36, 0.6, 0});
        Mix m = Notes(1.3, notes, 7);
        return Finish(m, 0.7);
    }
    if (name == "GameOver") {
        const double line[] = {69, 65, 62, 57};
        std::vector<NOTE> notes;
        for (int i = 0; i < 4; ++i)
            notes.push_back({I::Lead, i * 0.38, 0.34, line[i], 0.6, 0});
        // An A minor chord enters just before the last lead note at 1.14 s. It ends at 1.1 + 1.2 +
        // 1.2 of release = 3.5 s, inside the 3.6 s buffer.
        for (const double p : {45.0, 52.0, 57.0, 60.0})
            notes.push_back({I::Pad, 1.1, 1.2, p, 0.4, 0});
        Mix m = Notes(3.6, notes, 8);
        return Finish(m, 0.75);
    }
    if (name == "Wygrana") {
        // A fanfare up the major triad, then the full chord.
        const double line[] = {67, 72, 76, 79};
        std::vector<NOTE> notes;
        for (int i = 0; i < 4; ++i)
            notes.push_back({I::Bell, i * 0.15, 0.12, line[i], 0.8, 0});
        // The chord, the high lead and the kick enter together at 0.6 s, where a fifth bell would
        // have come (4 × 0.15).
        for (const double p : {60.0, 64.0, 67.0, 72.0})
            notes.push_back({I::Pad, 0.6, 1.0, p, 0.5, 0});
        notes.push_back({I::Lead, 0.6, 0.9, 84, 0.5, 0});
        notes.push_back({I::Kick, 0.6, 0.1, 36, 0.8, 0});
        Mix m = Notes(3.2, notes, 9);
        return Finish(m, 0.8);
    }
    if (name == "MouseOn") {
        Mix m = Notes(0.1, {{I::Pluck, 0.0, 0.02, 86, 0.6, 0}}, 10);
        return Finish(m, 0.35);
    }
    if (name == "Click") {
        Mix m = Notes(0.14, {{I::Marimba, 0.0, 0.02, 76, 0.8, 0}, {I::Snare, 0.0, 0.01, 70, 0.2, 0}}, 11);
        return Finish(m, 0.5);
    }
    return {};
}

} // namespace soundgen
