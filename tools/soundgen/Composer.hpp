// A small sequencer: a track's style (tempo, key, mode, chord progression,
// instruments, drums) becomes a seamless loop of A A B A sections of chords,
// bass, arpeggio, melody and percussion.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Synth.hpp"

namespace soundgen {

struct TRACK_STYLE {
    double Bpm;
    int Root;                     // MIDI note of the key's tonic, in the bass octave
    std::vector<int> Mode;        // seven semitone steps from the tonic
    std::vector<int> Progression; // scale degrees (0-based), one chord a bar
    INSTRUMENT Lead;
    INSTRUMENT Arpeggio;
    int Drums;                    // 0 soft shaker, 1 light kit, 2 full kit, 3 heavy
    std::uint32_t Seed;
};

// At least the given seconds, rounded up to whole sections.
Mix ComposeTrack(const TRACK_STYLE& style, double minimumSeconds);

} // namespace soundgen
