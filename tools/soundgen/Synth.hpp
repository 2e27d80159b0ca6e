// The voices of the sound generator: oscillators from a sine table, seeded
// noise, envelopes, and instruments that add one note into a stereo mix.
// Everything is plain double arithmetic in a fixed order, so a note renders to
// the same samples on every machine.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// sin(2π·turns) from a table with linear steps.
double Sine(double turns);
// Seeded white noise in [-1, 1] at sample i.
double Noise(std::uint32_t seed, std::uint64_t i);
double MidiHz(double note);

// A stereo buffer; a looping mix wraps notes that run past its end back to
// its start, so the last bar's tails sound under the first and the loop joins
// without a seam.
class Mix {
public:
    Mix(std::size_t frames, bool looping);
    std::size_t Frames() const { return m_Left.size(); }
    // Adds at frame i, pan -1 (left) to 1 (right) with equal power.
    void Add(std::size_t i, double value, double pan);
    // Feedback echoes with a damped tail; a looping mix echoes around its end.
    void Echo(double seconds, double feedback, double wet);
    // Scales so that the largest sample is the peak.
    void Normalize(double peak);
    // Interleaved left, right.
    std::vector<double> Interleaved() const;
    // The two channels summed, for mono sound effects.
    std::vector<double> Mono() const;

private:
    std::vector<double> m_Left, m_Right;
    bool m_Looping;
};

enum class INSTRUMENT { Pad, Bass, Bell, Pluck, Lead, Marimba, Kick, Snare, Hat, Shaker, Bubble };

struct NOTE {
    INSTRUMENT Instrument;
    double Start;    // seconds
    double Length;   // seconds, before the release
    double Pitch;    // MIDI note number
    double Velocity; // 0 to 1
    double Pan;      // -1 to 1
};

// Renders the note into the mix with the instrument's envelope and release.
void Play(Mix& mix, const NOTE& note, std::uint32_t seed);

} // namespace soundgen
