#include "tools/soundgen/Composer.hpp"

#include "tools/assetlib/AssetMath.hpp"
#include "tools/soundgen/AudioFiles.hpp"

namespace soundgen {

namespace {

using assetlib::HashUnit;

// The pitch of a scale degree (any integer, octaves continue) above the root.
int DegreePitch(const TRACK_STYLE& s, int degree)
{
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int index = degree - octave * 7;
    int semis = 0;
    for (int i = 0; i < index; ++i)
        semis += s.Mode[static_cast<std::size_t>(i)];
    return s.Root + octave * 12 + semis;
}

// Rhythms of a melody bar in eighths: 1 starts a note, 0 holds or rests.
const int RHYTHMS[][8] = {
    {1, 0, 1, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 1, 0}, {1, 1, 1, 0, 1, 0, 0, 0},
    {1, 0, 1, 1, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 0, 0, 1, 1, 1, 0},
};

struct MELODY_NOTE {
    int Eighth;  // from the phrase start
    int Length;  // eighths
    int Degree;
};

// Eight bars of melody as four two-bar phrases, the first coming back third
// and the last falling to the tonic.
std::vector<MELODY_NOTE> MakeMelody(std::uint32_t seed)
{
    std::vector<MELODY_NOTE> phrases[3];
    for (int p = 0; p < 3; ++p) {
        int degree = 7 + static_cast<int>(HashUnit(seed, 1, static_cast<std::uint32_t>(p)) * 5);
        for (int bar = 0; bar < 2; ++bar) {
            const int* rhythm = RHYTHMS[static_cast<int>(HashUnit(seed, 2, static_cast<std::uint32_t>(p * 2 + bar)) * 6)];
            for (int e = 0; e < 8; ++e) {
                if (rhythm[e] == 0)
                    continue;
                int length = 1;
                while (e + length < 8 && rhythm[e + length] == 0)
                    ++length;
                const double r = HashUnit(seed, 3, static_cast<std::uint32_t>(p * 16 + bar * 8 + e));
                degree += r < 0.35 ? -1 : r < 0.7 ? 1 : r < 0.82 ? -2 : r < 0.94 ? 2 : 0;
                degree = degree < 5 ? 6 : degree > 13 ? 12 : degree;
                phrases[p].push_back({bar * 8 + e, length, degree});
            }
        }
    }
    std::vector<MELODY_NOTE> melody;
    const int order[4] = {0, 1, 0, 2};
    for (int k = 0; k < 4; ++k)
        for (MELODY_NOTE n : phrases[order[k]]) {
            n.Eighth += k * 16;
            melody.push_back(n);
        }
    // The cadence: the last note of the eight bars lands on the tonic.
    if (!melody.empty())
        melody.back().Degree = 7;
    return melody;
}

void AddDrums(std::vector<NOTE>& notes, const TRACK_STYLE& s, double barStart, double beat, int bar)
{
    const int d = s.Drums;
    for (int e = 0; e < 8; ++e) {
        const double t = barStart + e * beat * 0.5;
        const bool onBeat = e % 2 == 0;
        if (d >= 1 && (e == 0 || (d >= 2 && e == 4) || (d == 3 && (e == 3 || e == 6))))
            notes.push_back({INSTRUMENT::Kick, t, 0.12, 33, d == 3 ? 1.0 : 0.8, 0.0});
        if (d >= 2 && (e == 2 || e == 6))
            notes.push_back({INSTRUMENT::Snare, t, 0.08, 50, 0.45, 0.1});
        if (d == 1 && e == 4)
            notes.push_back({INSTRUMENT::Snare, t, 0.06, 52, 0.25, 0.1});
        const INSTRUMENT tick = d == 0 ? INSTRUMENT::Shaker : INSTRUMENT::Hat;
        notes.push_back({tick, t, 0.03, 90, onBeat ? 0.28 : 0.18, -0.35});
        // Now and then a bubble rises between the beats.
        if (HashUnit(s.Seed, 40, static_cast<std::uint32_t>(bar * 8 + e)) < 0.08)
            notes.push_back({INSTRUMENT::Bubble, t + beat * 0.25, 0.05,
                             76.0 + 12 * HashUnit(s.Seed, 41, static_cast<std::uint32_t>(bar * 8 + e)), 0.18, 0.6});
    }
}

} // namespace

Mix ComposeTrack(const TRACK_STYLE& s, double minimumSeconds)
{
    const double beat = 60.0 / s.Bpm, barSeconds = beat * 4;
    int bars = 32;
    while (bars * barSeconds < minimumSeconds)
        bars += 8;
    Mix mix(static_cast<std::size_t>(bars * barSeconds * SAMPLE_RATE + 0.5), true);

    const std::vector<MELODY_NOTE> melodyA = MakeMelody(s.Seed);
    const std::vector<MELODY_NOTE> melodyB = MakeMelody(s.Seed + 1000);
    std::vector<NOTE> notes;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * barSeconds;
        const int section = (bar / 8) % 4; // A A B A
        const int chord = s.Progression[static_cast<std::size_t>(bar) % s.Progression.size()];
        // Chords: the triad held over the bar, voiced an octave up.
        for (int k = 0; k < 3; ++k)
            notes.push_back({INSTRUMENT::Pad, t0, barSeconds * 0.92, static_cast<double>(DegreePitch(s, chord + 2 * k) + 12), 0.32,
                             -0.4 + 0.4 * k});
        // Bass: the root on the first beat, the fifth and the root again after.
        const int root = DegreePitch(s, chord);
        notes.push_back({INSTRUMENT::Bass, t0, beat * 1.4, static_cast<double>(root), 0.75, 0.0});
        notes.push_back({INSTRUMENT::Bass, t0 + beat * 2, beat * 0.7, static_cast<double>(DegreePitch(s, chord + 4)), 0.55, 0.0});
        notes.push_back({INSTRUMENT::Bass, t0 + beat * 3, beat * 0.7, static_cast<double>(root), 0.6, 0.0});
        // Arpeggio in eighths, up and down the chord, quieter in the A sections.
        const int arp[8] = {0, 2, 4, 7, 9, 7, 4, 2};
        for (int e = 0; e < 8; ++e)
            notes.push_back({s.Arpeggio, t0 + e * beat * 0.5, beat * 0.4,
                             static_cast<double>(DegreePitch(s, chord + arp[e]) + 12), section == 2 ? 0.3 : 0.2, 0.45});
        AddDrums(notes, s, t0, beat, bar);
    }
    // The melody over every eight bars, the B section's own in the third.
    for (int block = 0; block < bars / 8; ++block) {
        const std::vector<MELODY_NOTE>& melody = (block % 4 == 2) ? melodyB : melodyA;
        for (const MELODY_NOTE& m : melody) {
            const double t = block * 8 * barSeconds + m.Eighth * beat * 0.5;
            notes.push_back({s.Lead, t, m.Length * beat * 0.5 * 0.9, static_cast<double>(DegreePitch(s, m.Degree) + 12), 0.5,
                             -0.15});
        }
    }
    for (std::size_t i = 0; i < notes.size(); ++i)
        Play(mix, notes[i], s.Seed + static_cast<std::uint32_t>(i));
    mix.Echo(beat * 0.75, 0.35, 0.3);
    mix.Normalize(0.85);
    return mix;
}

} // namespace soundgen
