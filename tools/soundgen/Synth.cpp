/*
 * Renders notes sample by sample into a stereo buffer. Play looks up the instrument's envelope
 * times, steps an Envelope and a set of Fall decays once a sample, builds the waveform from Sine
 * or Noise, and hands each value to Mix::Add, which pans it and wraps or drops what runs past the
 * end. Echo and Normalize then work on the whole buffer, so they belong after the last note.
 * Interleaved and Mono copy the result out and leave the mix unchanged.
 */
#include "tools/soundgen/Synth.hpp"

#include <algorithm>
#include <cmath>

#include "tools/assetlib/AssetMath.hpp"
#include "tools/soundgen/AudioFiles.hpp"

namespace soundgen {

using assetlib::Clamp;
using assetlib::Exp;
using assetlib::Floor;

namespace {

constexpr int TABLE = 4096;

// Built on the first call and shared afterwards. The extra entry at TABLE repeats the start of the
// turn, so the last interval has a right-hand neighbour to interpolate to.
const std::vector<double>& SineTable()
{
    static const std::vector<double> table = [] {
        std::vector<double> t(TABLE + 1);
        for (int i = 0; i <= TABLE; ++i)
            t[i] = assetlib::SinTurns(static_cast<double>(i) / TABLE);
        return t;
    }();
    return table;
}

// A per-sample factor that makes a value fall to 1/e over the time constant.
double DecayFactor(double seconds)
{
    // After seconds × SAMPLE_RATE multiplications the exponents add up to -1, which is the 1/e.
    return Exp(-1.0 / (seconds * SAMPLE_RATE));
}

// Attack, Decay and Release are in seconds; Sustain is a level from 0 to 1.
struct VOICE_SHAPE {
    double Attack, Decay, Sustain, Release;
};

// A Sustain of 0 lets a struck sound die away even while its note is held. Release also sets how
// long Play renders after the note's length, so a longer one costs time and reaches further into a
// looping mix.
VOICE_SHAPE ShapeOf(INSTRUMENT instrument)
{
    switch (instrument) {
    case INSTRUMENT::Pad: return {0.6, 1.5, 0.7, 1.2};
    case INSTRUMENT::Bass: return {0.008, 0.35, 0.45, 0.12};
    case INSTRUMENT::Bell: return {0.003, 0.6, 0.0, 0.5};
    case INSTRUMENT::Pluck: return {0.003, 0.18, 0.0, 0.15};
    case INSTRUMENT::Lead: return {0.03, 0.4, 0.6, 0.25};
    case INSTRUMENT::Marimba: return {0.002, 0.22, 0.0, 0.2};
    case INSTRUMENT::Kick: return {0.002, 0.12, 0.0, 0.05};
    case INSTRUMENT::Snare: return {0.002, 0.09, 0.0, 0.05};
    case INSTRUMENT::Hat: return {0.001, 0.03, 0.0, 0.02};
    case INSTRUMENT::Shaker: return {0.01, 0.05, 0.0, 0.03};
    case INSTRUMENT::Bubble: return {0.004, 0.08, 0.0, 0.04};
    }
    return {0.01, 0.2, 0.5, 0.1};
}

} // namespace

double Sine(double turns)
{
    // Floor rather than truncation keeps negative phases right: -0.25 turns becomes 0.75, hence x
    // = 3072.
    const double x = (turns - Floor(turns)) * TABLE;
    const auto i = static_cast<int>(x);
    const std::vector<double>& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * (x - i);
}

// No state is kept: a sample depends only on the seed and its index, so it can be computed in any
// order. The 64-bit index is hashed as two 32-bit halves.
double Noise(std::uint32_t seed, std::uint64_t i)
{
    return assetlib::HashUnit(seed, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i >> 32)) * 2.0 - 1.0;
}

double MidiHz(double note)
{
    // Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
    return 440.0 * assetlib::Pow(2.0, (note - 69.0) / 12.0);
}

Mix::Mix(std::size_t frames, bool looping) : m_Left(frames, 0.0), m_Right(frames, 0.0), m_Looping(looping)
{
}

void Mix::Add(std::size_t i, double value, double pan)
{
    // The modulo, rather than one subtraction, also handles a note that reaches several loop
    // lengths past the end.
    if (i >= m_Left.size()) {
        if (!m_Looping || m_Left.empty())
            return;
        i %= m_Left.size();
    }
    // Equal power from a quarter sine: cos and sin of (pan + 1)·π/4.
    const double a = (Clamp(pan, -1.0, 1.0) + 1.0) * 0.125;
    // At pan 0, a is 0.125 and both channels get 0.7071 of the value, whose squares add up to 1.
    // At pan -1, a is 0 and everything goes left.
    m_Left[i] += value * Sine(a + 0.25);
    m_Right[i] += value * Sine(a);
}

// Each channel runs its own delay line: an output is the dry sample plus the low-passed output
// from one delay earlier, times feedback. The low-pass dulls each repeat a little more. Feedback
// must stay below 1, or the low frequencies would not die away. A delay of zero, or as long as the
// mix, changes nothing.
void Mix::Echo(double seconds, double feedback, double wet)
{
    const auto delay = static_cast<std::size_t>(seconds * SAMPLE_RATE);
    const std::size_t n = m_Left.size();
    if (delay == 0 || delay >= n)
        return;
    for (std::vector<double>* channel : {&m_Left, &m_Right}) {
        std::vector<double>& x = *channel;
        // The copy is needed because x is overwritten below while the dry signal must enter both
        // passes unchanged.
        const std::vector<double> dry = x;
        std::vector<double> line(n, 0.0);
        double damp = 0.0;
        // A looping mix runs the line twice so that the echoes of the end
        // reach the start; only the second pass is kept.
        const int passes = m_Looping ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (std::size_t i = 0; i < n; ++i) {
                // For a mix that does not loop, n marks "before the start" and reads as silence.
                // In a looping mix the index wraps to the end of the line, which is still zero in
                // the first pass and filled in the second.
                std::size_t from = i >= delay ? i - delay : (m_Looping ? i + n - delay : n);
                const double back = from < n ? line[from] : 0.0;
                damp += (back - damp) * 0.45;
                line[i] = dry[i] + damp * feedback;
            }
        // Only the echoes are scaled by wet; the dry signal keeps its full level.
        for (std::size_t i = 0; i < n; ++i)
            x[i] = dry[i] + (line[i] - dry[i]) * wet;
    }
}

void Mix::Normalize(double peak)
{
    // One gain, taken from the louder channel, serves both, so the stereo balance is kept. A
    // silent mix is left alone to avoid dividing by zero.
    double top = 0.0;
    for (std::size_t i = 0; i < m_Left.size(); ++i)
        top = std::max({top, std::fabs(m_Left[i]), std::fabs(m_Right[i])});
    if (top <= 0.0)
        return;
    const double k = peak / top;
    for (std::size_t i = 0; i < m_Left.size(); ++i)
        m_Left[i] *= k, m_Right[i] *= k;
}

std::vector<double> Mix::Interleaved() const
{
    std::vector<double> out(m_Left.size() * 2);
    for (std::size_t i = 0; i < m_Left.size(); ++i)
        out[2 * i] = m_Left[i], out[2 * i + 1] = m_Right[i];
    return out;
}

std::vector<double> Mix::Mono() const
{
    std::vector<double> out(m_Left.size());
    // A centred note has 0.7071 of its value in each channel, so the sum times 0.7071 gives back
    // its original level.
    for (std::size_t i = 0; i < m_Left.size(); ++i)
        out[i] = (m_Left[i] + m_Right[i]) * 0.7071;
    return out;
}

// Attack, then an exponential fall toward the sustain level, held until the
// release, which falls to silence. Stepped once a sample; the falls multiply
// by a constant factor, so no exponential is taken per sample.
class Envelope {
public:
    Envelope(const VOICE_SHAPE& shape, double length)
        : m_Shape(shape), m_AttackFrames(shape.Attack * SAMPLE_RATE), m_LengthFrames(length * SAMPLE_RATE),
          m_ReleaseFrames(shape.Release * SAMPLE_RATE), m_Fall(DecayFactor(shape.Decay))
    {
    }
    // The release multiplies whatever level the note has reached, so a note shorter than its
    // attack goes on rising while it fades. A pad of 0.2 s is at 0.4 / 0.6 = 0.67 of its attack
    // after 0.4 s, times (1 - 0.2 / 1.2)² = 0.69, which gives 0.46.
    double Next()
    {
        const double i = m_Frame++;
        double level;
        if (i < m_AttackFrames) {
            level = i / m_AttackFrames;
        } else {
            // m_Decay is still 1 at the first frame after the attack, so the level passes through
            // 1 without a jump.
            level = m_Shape.Sustain + (1.0 - m_Shape.Sustain) * m_Decay;
            m_Decay *= m_Fall;
        }
        if (i > m_LengthFrames) {
            const double r = (i - m_LengthFrames) / m_ReleaseFrames;
            level *= r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
        }
        return level;
    }

private:
    VOICE_SHAPE m_Shape;
    double m_AttackFrames, m_LengthFrames, m_ReleaseFrames, m_Fall;
    double m_Decay = 1.0;
    double m_Frame = 0.0;
};

// exp(-rate·t), stepped once a sample.
class Fall {
public:
    explicit Fall(double rate) : m_Factor(Exp(-rate / SAMPLE_RATE)) {}
    double Next()
    {
        // The first call returns 1. The rate is per second: a rate of 40 falls to 1/e in 25 ms.
        const double v = m_Value;
        m_Value *= m_Factor;
        return v;
    }

private:
    double m_Factor;
    double m_Value = 1.0;
};

// Phase is counted in turns and gains hz / SAMPLE_RATE a sample. The note's Start must not be
// negative, since it is converted to an unsigned frame number.
void Play(Mix& mix, const NOTE& note, std::uint32_t seed)
{
    const VOICE_SHAPE shape = ShapeOf(note.Instrument);
    const double total = note.Length + shape.Release;
    const auto start = static_cast<std::size_t>(Floor(note.Start * SAMPLE_RATE + 0.5));
    const auto frames = static_cast<std::size_t>(total * SAMPLE_RATE);
    const double hz = MidiHz(note.Pitch);
    const double step = hz / SAMPLE_RATE;
    double phase = 0.0, low = 0.0, band = 0.0;
    Envelope envelope(shape, note.Length);
    // All the decays are stepped for each sample, whichever instrument plays; a case just picks
    // those it needs.
    Fall fast(8.0), faster(12.0), quick(20.0), quicker(30.0), quickest(35.0), sharp(40.0), bell(5.0);
    // Mixing in the start frame gives repeated hits with the same seed different noise.
    const std::uint32_t noiseSeed = seed ^ static_cast<std::uint32_t>(start * 2654435761u);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double env = envelope.Next();
        const double f8 = fast.Next(), f12 = faster.Next(), f20 = quick.Next(), f30 = quicker.Next();
        const double f35 = quickest.Next(), f40 = sharp.Next(), f5 = bell.Next();
        double v = 0.0;
        switch (note.Instrument) {
        case INSTRUMENT::Pad: {
            // Three detuned voices with a few soft harmonics and a slow shimmer.
            for (const double detune : {0.997, 1.0, 1.0035}) {
                const double p = phase * detune;
                v += Sine(p) + 0.35 * Sine(2 * p) + 0.15 * Sine(3 * p) + 0.06 * Sine(4 * p);
            }
            // The shimmer is a 0.3 Hz swell between 0.70 and 1 of the level.
            v *= 0.18 * (0.85 + 0.15 * Sine(t * 0.3));
            break;
        }
        case INSTRUMENT::Bass:
            // The upper harmonics fade faster than the fundamental, so the note begins bright and
            // turns round. Pluck and Marimba work the same way with quicker decays.
            v = 0.8 * Sine(phase) + 0.3 * Sine(2 * phase) * f8 + 0.1 * Sine(3 * phase) * f12;
            break;
        case INSTRUMENT::Bell:
            // Two-operator FM with an inharmonic ratio: a glassy bell.
            v = Sine(phase + 1.2 * f5 * Sine(phase * 3.5)) * 0.6;
            break;
        case INSTRUMENT::Pluck:
            v = (Sine(phase) + 0.5 * Sine(2 * phase) * f20 + 0.25 * Sine(3 * phase) * f30) * 0.5;
            break;
        case INSTRUMENT::Lead: {
            // The clamp brings the 5.2 Hz vibrato in gradually over the first half second.
            const double vibrato = 0.004 * Sine(t * 5.2) * Clamp(t * 2.0, 0.0, 1.0);
            const double p = phase * (1.0 + vibrato);
            v = (Sine(p) + 0.3 * Sine(3 * p) + 0.12 * Sine(5 * p)) * 0.45;
            break;
        }
        case INSTRUMENT::Marimba:
            v = (Sine(phase) + 0.4 * Sine(4 * phase) * f40) * 0.6;
            break;
        case INSTRUMENT::Kick: {
            // A falling pitch from 150 Hz toward the note.
            const double f = hz + 110.0 * f35;
            // The end of the loop adds step for every instrument, so it is taken off here and the
            // net advance is f / SAMPLE_RATE. The pitch starts 110 Hz above the note: note 28 is
            // about 41 Hz and begins near 151 Hz. Bubble uses the same correction.
            phase += f / SAMPLE_RATE - step;
            v = Sine(phase) * 0.9;
            break;
        }
        case INSTRUMENT::Snare: {
            const double n = Noise(noiseSeed, i);
            band += (n - band) * 0.35;
            v = band * 0.5 + Sine(phase) * 0.35 * f30;
            break;
        }
        case INSTRUMENT::Hat:
        case INSTRUMENT::Shaker: {
            // High-passed noise: the noise less its low-passed part.
            const double n = Noise(noiseSeed, i);
            // The larger factor lets low follow the noise more closely, so the shaker keeps less
            // of it than the hat and sounds thinner.
            low += (n - low) * (note.Instrument == INSTRUMENT::Hat ? 0.25 : 0.5);
            v = (n - low) * 0.35;
            break;
        }
        case INSTRUMENT::Bubble: {
            // A rising blip, the sound of a bubble leaving.
            const double f = hz * (1.0 + 2.5 * t / total);
            // f climbs from hz to 3.5 times hz at the end of the release.
            phase += f / SAMPLE_RATE - step;
            v = Sine(phase) * 0.5;
            break;
        }
        }
        mix.Add(start + i, v * env * note.Velocity, note.Pan);
        phase += step;
    }
}

} // namespace soundgen
