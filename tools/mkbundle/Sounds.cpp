/*
 * Synthesises sound effects and music as mono float samples and writes them as 16-bit PCM files.
 * An effect goes from its name to a row of the recipe table, then through one renderer that picks
 * the synthesis, scales the peak and, except for the looping crackle, fades the ends. A music
 * track is built from its index alone, which picks its file, tempo, key and chords. Notes are
 * summed into a shared buffer with no limit on the level, so scaling has to follow the last of
 * them. Noise comes from generators seeded with the name or index, so a given sound draws the same
 * random sequence on each run.
 */
#include "tools/mkbundle/Sounds.h"

#include "tools/mkbundle/FileUtil.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// Kept as a double so that i / kRate gives fractions of a second instead of an integer division.
constexpr double kRate = kSoundRate;

// Each value selects one case of Render and with it the meaning of a recipe's f0, f1 and notes.
enum class Synth
{
    Tone,     // a soft bell-like tone
    Sweep,    // a tone gliding from f0 to f1
    Chime,    // inharmonic bell partials
    Click,    // a short tick
    Noise,    // a low noise burst (explosions, shots, stamps)
    Whoosh,   // band noise sweeping from f0 to f1
    Arpeggio, // chimes (or struck bars of brightness f1, when f1 > 0) on the steps of `notes`
    Voice,    // a vowel-like hum gliding from f0 to f1
    Crowd,    // many small claps
    Roll,     // a drum roll of f0 hits per second
    Crackle,  // a loopable crackling noise
    Plink,    // a struck harmonic tone with a clear pitch; f1 is its brightness (0 to 1)
    Knock,    // a struck hollow body: one hit, or one a step of `notes` (semitones above f0)
    Thump,    // a low boom gliding from f0 down to f1 under a burst of noise
};

struct Recipe
{
    const char* name;
    Synth synth;
    // Must be above zero for Sweep and Whoosh, which divide f1 by it, and for Roll, which divides
    // the sample rate by it.
    double f0;
    double f1;
    double seconds;
    // Sets the peak of the finished sound and not a gain: 0.8 scales the loudest sample to 0.85 *
    // 0.8 = 0.68, however loud the synthesis came out.
    double volume;
    std::vector<int> notes = {}; // semitones above f0
};

// Built on the first call and shared afterwards. The name also seeds a recipe's noise, so renaming
// a row changes how its noise falls as well as how it is looked up.
const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"SOUND_AAH", Synth::Voice, 220, 196, 1.2, 0.8},
        {"SOUND_ADD_BALL", Synth::Arpeggio, 523, 0, 0.4, 0.7, {0, 7}},
        {"SOUND_APPLAUSE", Synth::Crowd, 0, 0, 2.5, 0.7},
        {"SOUND_AWARD", Synth::Arpeggio, 523, 0, 1.0, 0.8, {0, 4, 7, 12}},
        {"SOUND_BUBBLES", Synth::Arpeggio, 700, 0, 0.6, 0.5, {0, 5, 2, 9, 4}},
        {"SOUND_BUCKETHIT", Synth::Knock, 330, 0, 0.45, 0.8},
        {"SOUND_BUTTON1", Synth::Knock, 1250, 0, 0.09, 0.6},
        {"SOUND_BUTTON2", Synth::Plink, 2637, 0.2, 0.12, 0.5},
        {"SOUND_CANNONCOCK", Synth::Knock, 700, 0, 0.2, 0.7, {0, -5}},
        {"SOUND_CANNONSHOT", Synth::Thump, 170, 55, 0.45, 0.9},
        {"SOUND_COINSPIN", Synth::Arpeggio, 1568, 0, 0.8, 0.5, {0, 12, 0, 12, 0, 12}},
        {"SOUND_COINSPIN_NO", Synth::Sweep, 440, 220, 0.5, 0.6},
        {"SOUND_CYMBAL", Synth::Noise, 6000, 0, 1.4, 0.6},
        {"SOUND_DIALOG_MOVE", Synth::Whoosh, 250, 800, 0.35, 0.5},
        {"SOUND_DING", Synth::Chime, 1318, 0, 1.0, 0.7},
        {"SOUND_DRUMROLL", Synth::Roll, 18, 0, 1.6, 0.7},
        {"SOUND_EXPLODE", Synth::Noise, 180, 0, 1.0, 1.0},
        {"SOUND_EXTRABALL", Synth::Arpeggio, 659, 0, 0.6, 0.8, {0, 4, 7}},
        {"SOUND_EXTRABALL2", Synth::Arpeggio, 784, 0, 0.6, 0.8, {0, 4, 7, 12}},
        {"SOUND_EXTRABALL3", Synth::Arpeggio, 880, 0, 0.7, 0.8, {0, 4, 7, 12, 16}},
        {"SOUND_FEVERHIT", Synth::Chime, 1046, 0, 1.5, 0.9},
        {"SOUND_FIREBALLBOUNCE", Synth::Noise, 900, 0, 0.25, 0.7},
        {"SOUND_FIREBALLLOOP", Synth::Crackle, 1500, 0, 2.0, 0.5},
        {"SOUND_FIREBALLSHOT", Synth::Whoosh, 300, 2500, 0.6, 0.8},
        {"SOUND_FIREWORKPOP", Synth::Noise, 2500, 0, 0.3, 0.8},
        {"SOUND_FIREWORKS1", Synth::Whoosh, 800, 4000, 0.9, 0.6},
        {"SOUND_FIREWORKS2", Synth::Whoosh, 1200, 5000, 1.1, 0.6},
        {"SOUND_FLIP", Synth::Click, 600, 0, 0.08, 0.6},
        {"SOUND_FLIPPERBOUNCE", Synth::Tone, 330, 0, 0.2, 0.7},
        {"SOUND_FLIPPERDOWN", Synth::Sweep, 500, 300, 0.12, 0.6},
        {"SOUND_FLIPPERUP", Synth::Sweep, 300, 500, 0.12, 0.6},
        {"SOUND_FREEBALL", Synth::Arpeggio, 784, 0, 0.9, 0.8, {0, 7, 12, 16, 19}},
        {"SOUND_GONG", Synth::Chime, 110, 0, 3.0, 0.9},
        {"SOUND_LEVELDONE", Synth::Arpeggio, 523, 0, 1.4, 0.8, {0, 4, 7, 12, 7, 12}},
        {"SOUND_LEVELLOST", Synth::Arpeggio, 392, 0, 1.4, 0.8, {7, 3, 0, -5}},
        {"SOUND_LEVELWON", Synth::Arpeggio, 523, 0, 1.6, 0.9, {0, 4, 7, 12, 16, 19, 24}},
        {"SOUND_LIGHTNING_LOOP", Synth::Crackle, 4000, 0, 2.0, 0.5},
        {"SOUND_LIGHTNING_START", Synth::Noise, 3000, 0, 0.6, 0.9},
        {"SOUND_MISS", Synth::Sweep, 300, 150, 0.5, 0.6},
        {"SOUND_MULTIBALL", Synth::Arpeggio, 659, 0, 0.5, 0.8, {0, 7, 0, 7}},
        {"SOUND_PEGHIT", Synth::Plink, 784, 0.4, 0.35, 0.7},
        {"SOUND_PEGHIT2", Synth::Plink, 784, 0.8, 0.35, 0.7},
        {"SOUND_PEGHIT3", Synth::Chime, 1568, 0, 0.5, 0.7},
        {"SOUND_PEGHIT_HIGH", Synth::Plink, 1568, 0.6, 0.35, 0.7},
        {"SOUND_PEGHIT_LOW", Synth::Plink, 392, 0.4, 0.35, 0.7},
        {"SOUND_PEGPOP", Synth::Click, 1800, 0, 0.08, 0.6},
        {"SOUND_PEGSPARK", Synth::Noise, 5000, 0, 0.2, 0.5},
        {"SOUND_PENALTY", Synth::Sweep, 220, 110, 0.7, 0.8},
        {"SOUND_POINTBOOST", Synth::Sweep, 600, 1400, 0.4, 0.7},
        {"SOUND_POWERUP", Synth::Sweep, 400, 1600, 0.6, 0.7},
        {"SOUND_POWERUP_00_GUIDE", Synth::Arpeggio, 1397, 0, 0.5, 0.8, {0, 5, 9}},
        {"SOUND_POWERUP_01_MULTIBALL", Synth::Knock, 523, 0, 0.7, 0.8, {0, 7, 0, 7, 12}},
        {"SOUND_POWERUP_02_PYRAMID", Synth::Arpeggio, 294, 0, 0.8, 0.8, {0, 3, 7, 10}},
        {"SOUND_POWERUP_03_SPACEBLAST", Synth::Sweep, 1600, 200, 0.8, 0.8},
        {"SOUND_POWERUP_04_FLIPPERS", Synth::Arpeggio, 392, 0.5, 0.6, 0.8, {0, 7, 12, 19}},
        {"SOUND_POWERUP_05_SPOOKYBALL", Synth::Voice, 330, 220, 1.0, 0.6},
        {"SOUND_POWERUP_06_FLOWERPOWER", Synth::Arpeggio, 1760, 0.8, 0.8, 0.8, {0, 2, 4, 7, 9, 12}},
        {"SOUND_POWERUP_07_LUCKYSPIN", Synth::Knock, 2000, 0, 0.9, 0.7, {0, 0, 0, 0, 0, 0, 0, 12}},
        {"SOUND_POWERUP_08_FIREBALL", Synth::Whoosh, 3000, 250, 1.0, 0.8},
        {"SOUND_POWERUP_09_ZEN", Synth::Chime, 440, 0, 2.0, 0.8},
        {"SOUND_POWERUP_10_LIGHTNING", Synth::Noise, 3500, 0, 0.9, 0.9},
        {"SOUND_POWERUP_LIGHTNING_HIT", Synth::Noise, 2500, 0, 0.4, 0.9},
        {"SOUND_RAINBOW", Synth::Arpeggio, 523, 0, 1.2, 0.7, {0, 2, 4, 5, 7, 9, 11, 12}},
        {"SOUND_RICHOCHET", Synth::Sweep, 2200, 900, 0.3, 0.6},
        {"SOUND_SCORECOUNTER", Synth::Click, 2000, 0, 0.04, 0.5},
        {"SOUND_SIGH", Synth::Voice, 260, 160, 1.0, 0.6},
        {"SOUND_SKILLSHOT", Synth::Arpeggio, 880, 0, 0.6, 0.8, {0, 7, 12}},
        {"SOUND_SLOWMO", Synth::Sweep, 400, 100, 1.2, 0.7},
        {"SOUND_SPEECH_BUBBLE_POPUP", Synth::Plink, 587, 0.3, 0.2, 0.6},
        {"SOUND_SPOOKYBALL2", Synth::Voice, 350, 250, 0.9, 0.6},
        {"SOUND_SPOOKYBALL3", Synth::Voice, 300, 200, 0.9, 0.6},
        {"SOUND_SPOOKYBALL4", Synth::Voice, 250, 330, 0.9, 0.6},
        {"SOUND_STAGE_DREAMY_IN", Synth::Arpeggio, 392, 0, 1.5, 0.6, {0, 4, 7, 11, 14}},
        {"SOUND_STAGE_DREAMY_OUT", Synth::Arpeggio, 392, 0, 1.5, 0.6, {14, 11, 7, 4, 0}},
        {"SOUND_STAMP", Synth::Noise, 300, 0, 0.3, 0.9},
        {"SOUND_TEXT_WOOSH", Synth::Whoosh, 1500, 4500, 0.3, 0.5},
        {"SOUND_TING", Synth::Chime, 2093, 0, 0.6, 0.6},
        {"SOUND_TROPHY_PHOTO_IN", Synth::Whoosh, 1000, 300, 0.5, 0.6},
        {"SOUND_TROPHY_WIN_INTRO", Synth::Arpeggio, 523, 0, 2.0, 0.8, {0, 4, 7, 12, 16, 19, 24, 28}},
        {"SOUND_TYPING", Synth::Click, 2500, 0, 0.05, 0.5},
        {"SOUND_WHISTLE", Synth::Sweep, 1800, 2600, 0.6, 0.6},
        {"SOUND_WOOSH", Synth::Whoosh, 400, 1800, 0.45, 0.6},
    };
    return recipes;
}

// An xorshift generator whose whole state is one 32-bit word. Each call to Next moves the state
// on, so adding, removing or reordering calls changes the values that all later calls get.
struct Noise
{
    uint32_t s;
    // The shifts and XORs would keep a state of zero at zero for good, so the lowest bit is forced
    // on. Seeds that differ just in that bit, such as 4 and 5, therefore give the same sequence.
    explicit Noise(uint32_t seed) : s(seed | 1u) {}
    double Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Takes the low 24 bits: 0 gives -1, 0x800000 gives 0 and 0xffffff gives a little under 1.
        // The result never reaches 1, which the callers that turn it into a buffer position rely
        // on.
        return (s & 0xffffff) / double(0x800000) - 1.0;
    }
};

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. Unlike std::hash, its result is fixed
// by the characters alone and does not vary with the standard library.
uint32_t Seed(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Biquad band-pass (constant peak gain).
struct BandPass
{
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Replaces the coefficients but keeps the stored samples, so a running filter can be retuned
    // without restarting it, as Whoosh does.
    void Set(double freq, double q)
    {
        // The upper limit is 0.45 * 22050 = 9922.5 Hz. From half the sample rate upwards sin(w)
        // would no longer be positive, and the filter would lose its damping.
        const double w = 2 * kPi * std::clamp(freq, 20.0, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x)
    {
        // The x1 term is absent because its coefficient is zero in this kind of filter; x1 is kept
        // since it becomes x2 for the next sample.
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A one-pole filter that moves y a fraction k of the way to each input. At 900 Hz k is about
// 0.226; before Set is called k is 1 and the input passes unchanged. SynthesiseMusic also reads y
// directly, as the last output.
struct LowPass
{
    double k = 1, y = 0;
    void Set(double freq) { k = 1 - std::exp(-2 * kPi * freq / kRate); }
    double Run(double x) { return y += k * (x - y); }
};

// Rises in a straight line from 0 to 1 during the attack, then decays so that `length` seconds
// later it is at e^-5, about 0.007. An attack of 0 skips the first branch for t >= 0, and the
// lower bound on length avoids a division by zero.
double Env(double t, double attack, double length)
{
    if (t < attack)
        return t / attack;
    return std::exp(-5.0 * (t - attack) / std::max(length, 1e-3));
}

// The partials no higher than this are kept; higher ones would fold back as off-key tones.
constexpr double kHighestPartial = 0.45 * kRate;

// Adds decaying partials {ratio, gain, decay factor} of `f` from `start` for `length` seconds.
void AddPartials(std::vector<float>& out, size_t start, double f, double length, double gain,
                 std::initializer_list<std::array<double, 3>> partials)
{
    // Cuts the note off at the end of the buffer. The inner min makes a start beyond the end give
    // n = 0, where a plain unsigned subtraction would wrap to a huge count.
    const size_t n = std::min(out.size() - std::min(out.size(), start), size_t(length * kRate));
    for (const auto& [ratio, level, decay] : partials)
    {
        // A 2093 Hz chime, for example, keeps its partial at 2.76 (5777 Hz) but drops the one at
        // 5.40 (11302 Hz), as the limit is 9922.5 Hz.
        if (f * ratio >= kHighestPartial)
            continue;
        // The factor applied per sample, chosen so that after `length` seconds the partial has
        // fallen to e^-decay of its start: a decay of 4 leaves about 0.018.
        const double w = 2 * kPi * f * ratio / kRate, fall = std::exp(-decay / (length * kRate));
        double g = gain * level;
        // The last factor is a 2 ms ramp of about 44 samples, so a note that enters while others
        // sound does not click. Samples are added, so overlapping notes can exceed 1 until
        // Normalise runs.
        for (size_t i = 0; i < n; ++i, g *= fall)
            out[start + i] += float(g * std::sin(w * double(i)) * std::min(1.0, i / (0.002 * kRate)));
    }
}

// Inharmonic bell partials.
void AddChime(std::vector<float>& out, size_t start, double f, double length, double gain)
{
    // Higher partials get larger decay factors, so the strike starts bright and mellows into the
    // fundamental.
    AddPartials(out, start, f, length, gain,
                {{1.0, 1.0, 4.0}, {2.76, 0.45, 5.76}, {5.40, 0.25, 8.4}, {8.93, 0.12, 11.93}});
}

// A struck bar: a strong fundamental with weaker harmonics, so the pitch is plain to hear.
void AddPlink(std::vector<float>& out, size_t start, double f, double length, double gain, double brightness)
{
    // At brightness 0 the third and fourth harmonics vanish and the second stays at 0.1; at
    // brightness 1 the levels are 0.35, 0.12 and 0.2.
    AddPartials(out, start, f, length, gain,
                {{1.0, 1.0, 5.0},
                 {2.0, 0.1 + 0.25 * brightness, 8.0},
                 {3.0, 0.12 * brightness, 12.0},
                 {4.0, 0.2 * brightness, 20.0}});
}

// A hollow body knocked once: a few quickly fading modes over a short tick of noise.
void AddKnock(std::vector<float>& out, size_t start, double f, double length, double gain, Noise& noise)
{
    AddPartials(out, start, f, length, gain,
                {{1.0, 1.0, 7.0}, {1.52, 0.6, 9.0}, {2.31, 0.35, 12.0}, {3.7, 0.2, 16.0}});
    LowPass lp;
    lp.Set(f * 4);
    // Six milliseconds, or 132 samples, clipped to the buffer as in AddPartials. The caller's
    // generator is passed by reference, so successive knocks get different ticks.
    const size_t tick = std::min(out.size() - std::min(out.size(), start), size_t(0.006 * kRate));
    for (size_t i = 0; i < tick; ++i)
        out[start + i] += float(gain * 0.8 * lp.Run(noise.Next()) * (1.0 - double(i) / tick));
}

// Scales quiet buffers up as well as loud ones down.
void Normalise(std::vector<float>& s, double peak)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    // A silent or empty buffer is left as it is, since there is no peak to divide by.
    if (m <= 0)
        return;
    const float g = float(peak / m);
    for (float& v : s)
        v *= g;
}

// Short fades at both ends, so no sound starts or stops with a click.
void FadeEnds(std::vector<float>& s)
{
    // At most half the samples, so the two fades cannot overlap; otherwise 4 ms, which is 88
    // samples. The first and last samples become exactly 0.
    const size_t n = std::min<size_t>(s.size() / 2, size_t(0.004 * kRate));
    for (size_t i = 0; i < n; ++i)
    {
        const float g = float(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// The cases fill the buffer at whatever level suits them, because the shared steps at the end set
// the loudness. One generator serves the whole recipe, so the draws within a case depend on their
// order.
std::vector<float> Render(const Recipe& r)
{
    // At least one sample, so that a very short recipe still yields a buffer that is not empty.
    const size_t n = std::max<size_t>(1, size_t(r.seconds * kRate));
    std::vector<float> out(n, 0.0f);
    Noise noise(Seed(r.name));
    switch (r.synth)
    {
    case Synth::Tone:
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            // The decay length is half the sound, so a 0.2 s tone is down to e^-5 at about 0.105
            // s.
            out[i] = float((std::sin(2 * kPi * r.f0 * t) + 0.3 * std::sin(4 * kPi * r.f0 * t)) *
                           Env(t, 0.005, r.seconds * 0.5));
        }
        break;
    case Synth::Sweep:
    {
        // The phase is summed sample by sample because the frequency changes: sin(2 * pi * f * t)
        // with a moving f would sound at the wrong pitch.
        double phase = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate, u = t / r.seconds;
            // Glides by equal ratios, so the pitch seems to move evenly: from 300 to 500 Hz it
            // passes 387 Hz halfway, not 400.
            const double f = r.f0 * std::pow(r.f1 / r.f0, u);
            phase += 2 * kPi * f / kRate;
            const double env = std::min(1.0, t / 0.01) * (1 - u) * (1 - u * 0.3);
            out[i] = float((std::sin(phase) + 0.25 * std::sin(2 * phase)) * env);
        }
        break;
    }
    case Synth::Chime:
        AddChime(out, 0, r.f0, r.seconds, 1.0);
        break;
    case Synth::Click:
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            // The exponent comes to -6 * t / seconds, so a click of any length ends at e^-6, about
            // 0.0025 of its start.
            out[i] = float((0.6 * noise.Next() + std::sin(2 * kPi * r.f0 * t)) *
                           std::exp(-t * 60 / (r.seconds * 10)));
        }
        break;
    case Synth::Noise:
    {
        // Here f0 is the filter's cutoff and not a pitch: a lower value gives a duller burst. The
        // level the filter takes away is restored by Normalise.
        LowPass lp;
        lp.Set(r.f0);
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            out[i] = float(lp.Run(noise.Next()) * Env(t, 0.003, r.seconds * 0.6));
        }
        break;
    }
    case Synth::Whoosh:
    {
        BandPass bp;
        for (size_t i = 0; i < n; ++i)
        {
            const double u = double(i) / n;
            // Retuning every 32 samples, about 1.5 ms, avoids the cost of pow, sin and cos on each
            // one. Sample 0 qualifies too, so the filter is set before its first use.
            if (i % 32 == 0)
                bp.Set(r.f0 * std::pow(r.f1 / r.f0, u), 2.0);
            // Half a sine wave as the envelope: silent at the start, loudest in the middle and
            // back near zero at the end.
            out[i] = float(bp.Run(noise.Next()) * std::sin(kPi * u));
        }
        break;
    }
    case Synth::Arpeggio:
    {
        const size_t steps = r.notes.size();
        // Each note rings for 2.5 steps, so the 1.5 spare steps let the last one finish exactly
        // with the sound. Four notes in 1.0 s give steps of 0.182 s; the last starts at 0.545 s
        // and ends at 1.0 s.
        const double step = r.seconds / (steps + 1.5);
        for (size_t k = 0; k < steps; ++k)
        {
            const size_t start = size_t(k * step * kRate);
            const double f = r.f0 * std::pow(2.0, r.notes[k] / 12.0);
            if (r.f1 > 0)
                AddPlink(out, start, f, step * 2.5, 1.0, r.f1);
            else
                AddChime(out, start, f, step * 2.5, 1.0);
        }
        break;
    }
    case Synth::Voice:
    {
        // Two resonances over a sawtooth give the vowel its colour. These f1 and f2 are filters;
        // the glide's ends are r.f0 and r.f1.
        BandPass f1, f2;
        f1.Set(700, 4);
        f2.Set(1150, 5);
        double phase = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate, u = t / r.seconds;
            // A straight-line glide with a vibrato of 1 percent, five times a second.
            const double f = (r.f0 + (r.f1 - r.f0) * u) * (1 + 0.01 * std::sin(2 * kPi * 5 * t));
            // Counted in whole cycles, not radians, because the sawtooth is made from the
            // fractional part.
            phase += f / kRate;
            const double saw = 2 * (phase - std::floor(phase)) - 1;
            const double env = std::min(1.0, t / 0.08) * std::min(1.0, (r.seconds - t) / 0.3);
            out[i] = float((f1.Run(saw) + 0.6 * f2.Run(saw) + 0.05 * noise.Next()) * env);
        }
        break;
    }
    case Synth::Crowd:
    {
        BandPass bp;
        bp.Set(1800, 1.2);
        for (int clap = 0; clap < int(r.seconds * 60); ++clap)
        {
            // Maps the draw from [-1, 1) to [0, n - 1), so the position is inside the buffer; the
            // inner loop cuts off claps that run past the end.
            const size_t at = size_t((noise.Next() * 0.5 + 0.5) * (n - 1));
            const double gain = 0.3 + 0.7 * (noise.Next() * 0.5 + 0.5);
            for (size_t i = 0; i < size_t(0.03 * kRate) && at + i < n; ++i)
                out[at + i] += float(gain * noise.Next() * std::exp(-double(i) / (0.006 * kRate)));
        }
        // Filters in place, once all claps are summed. The level rises over the first eighth and
        // falls over the last third: 0.31 s and 0.83 s of a 2.5 s sound.
        for (size_t i = 0; i < n; ++i)
        {
            const double u = double(i) / n;
            out[i] = float(bp.Run(out[i]) * std::min(1.0, u * 8) * std::min(1.0, (1 - u) * 3));
        }
        break;
    }
    case Synth::Roll:
    {
        LowPass lp;
        lp.Set(1500);
        // Samples between hits: 18 hits a second give 1225. The decay below restarts at each
        // multiple of it, so f0 must not exceed the sample rate, or the period would be 0 and the
        // remainder undefined.
        const size_t period = size_t(kRate / r.f0);
        for (size_t i = 0; i < n; ++i)
        {
            const double hit = std::exp(-double(i % period) / (0.02 * kRate));
            const double u = double(i) / n;
            // The roll grows from half to full level.
            out[i] = float(lp.Run(noise.Next()) * hit * (0.5 + 0.5 * u));
        }
        break;
    }
    case Synth::Crackle:
    {
        // Pops at random places on a soft band of noise, rendered past the loop's end; that
        // overhang is faded into the start, so the end runs on into the start without a seam.
        const size_t overlap = size_t(0.1 * kRate);
        // With 2205 extra samples the buffer is longer than the 200 that the pop positions
        // subtract below.
        std::vector<float> long_(n + overlap, 0.0f);
        BandPass bp;
        bp.Set(r.f0, 0.8);
        for (float& v : long_)
            v = float(0.25 * bp.Run(noise.Next()));
        for (int pop = 0; pop < int(r.seconds * 40); ++pop)
        {
            // Leaves 200 samples free at the end, so a pop's 120 samples fit without a bounds
            // check.
            const size_t at = size_t((noise.Next() * 0.5 + 0.5) * double(long_.size() - 200));
            for (size_t i = 0; i < 120; ++i)
                long_[at + i] += float(noise.Next() * std::exp(-double(i) / 25.0));
        }
        for (size_t i = 0; i < n; ++i)
            out[i] = long_[i];
        // At i = 0 the start is entirely long_[n], the sample that follows out's last one, long_[n
        // - 1]; by the end of the overlap the original start has taken over. The recipe must last
        // at least 0.1 s, as this writes 2205 samples of out.
        for (size_t i = 0; i < overlap; ++i)
        {
            const double u = double(i) / overlap; // equal power, as the two ends are unrelated noise
            out[i] = float(long_[i] * std::sqrt(u) + long_[n + i] * std::sqrt(1 - u));
        }
        break;
    }
    case Synth::Plink:
        AddPlink(out, 0, r.f0, r.seconds, 1.0, r.f1);
        {
            // The strike: a millisecond of soft noise.
            LowPass lp;
            lp.Set(3 * r.f0);
            for (size_t i = 0; i < size_t(0.0015 * kRate) && i < n; ++i)
                out[i] += float(0.3 * lp.Run(noise.Next()));
        }
        break;
    case Synth::Knock:
        if (r.notes.empty())
            AddKnock(out, 0, r.f0, r.seconds, 1.0, noise);
        else
        {
            // Each knock rings for two steps, so the last one ends with the sound: eight knocks in
            // 0.9 s come 0.1 s apart, and the last runs from 0.7 to 0.9 s.
            const double step = r.seconds / (r.notes.size() + 1.0);
            for (size_t k = 0; k < r.notes.size(); ++k)
                AddKnock(out, size_t(k * step * kRate), r.f0 * std::pow(2.0, r.notes[k] / 12.0), step * 2,
                         1.0, noise);
        }
        break;
    case Synth::Thump:
    {
        LowPass lp;
        lp.Set(900);
        double phase = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate, u = t / r.seconds;
            // The pitch falls quickly at first and then settles at f1: from 170 towards 55 Hz it
            // is at about 97 Hz after 40 ms.
            phase += 2 * kPi * (r.f1 + (r.f0 - r.f1) * std::exp(-t * 25)) / kRate;
            const double boom = std::sin(phase) * std::exp(-4 * u) * std::min(1.0, t / 0.003);
            const double burst = lp.Run(noise.Next()) * std::exp(-t * 30);
            out[i] = float(boom + 1.5 * burst);
        }
        break;
    }
    }
    // The factor 0.85 leaves headroom even at volume 1. This must come after the synthesis, which
    // may go well beyond 1.
    Normalise(out, 0.85 * r.volume);
    // A crackle is played as a loop, and faded ends would put a dip at the join that its crossfade
    // has just hidden.
    if (r.synth != Synth::Crackle)
        FadeEnds(out);
    return out;
}

// Writes to a temporary file beside the target and calls RenameOver once both the write and the
// close have succeeded, so a failed write does not leave half a file under the final name.
void WriteAudio(const std::string& path, const std::vector<float>& samples, int format)
{
    EnsureParentDir(path);
    const std::string temp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = kSoundRate;
    info.channels = 1;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    // There is no handle to ask after a failed open, so the library is queried with a null one for
    // its last open error.
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // Clamping first keeps the scaled value within a short: 1.0 becomes 32767 and -1.0 becomes
    // -32767.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const sf_count_t written = sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    // Closed before the check, so that the handle is released on failure too and an error raised
    // by the close itself is noticed.
    const int closed = sf_close(file);
    if (written != sf_count_t(pcm.size()) || closed != 0)
    {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    RenameOver(temp, path);
}

// A music track's character, by its place in MusicFiles(): the fever finale, the opening,
// ten level tracks, the menu and the victory.
struct MusicStyle
{
    int bpm;
    // A row of the chord table in SynthesiseMusic, from 0 to 3.
    int progression;
    bool drums;
    double lead; // the lead's brightness, 0 to 1
};

MusicStyle StyleOfTrack(int index)
{
    if (index == 0)
        return {152, 0, true, 1.0};
    if (index == 1)
        return {88, 2, false, 0.3};
    if (index == 12)
        return {84, 3, false, 0.4};
    if (index == 13)
        return {132, 0, true, 0.8};
    // For the level tracks (index * 9) % 36 is 0, 9, 18 or 27, so tempos run from 100 to 127 bpm.
    // Index 5 gives 109 bpm, progression 1 and no drums.
    return {100 + (index * 9) % 36, index % 4, index % 2 == 0, 0.5};
}

} // namespace

std::vector<float> SynthesiseSound(const std::string& name)
{
    for (const Recipe& r : Recipes())
        if (name == r.name)
            return Render(r);
    // A sound the table does not know yet still gets a gentle chime of its own pitch.
    const Recipe fallback{"", Synth::Chime, 600.0 + Seed(name) % 900, 0, 0.5, 0.6};
    // The hash modulo 900 puts the pitch between 600 and 1499 Hz, the same for a given name on
    // each run.
    return Render(fallback);
}

const std::vector<std::string>& MusicFiles()
{
    // The order matters: StyleOfTrack and SynthesiseMusic take a position in this list, so moving
    // an entry gives it another style and tune.
    static const std::vector<std::string> files = []
    {
        std::vector<std::string> f = {"music/finale.caf", "music/opening.caf"};
        for (int i = 1; i <= 12; ++i)
            f.push_back(std::string("music/") + (i < 10 ? "0" : "") + std::to_string(i) + ".caf");
        return f;
    }();
    return files;
}

std::vector<float> SynthesiseMusic(int index)
{
    // Eight bars of bass, a chord pad, an arpeggio, a lead tune and, for the lively tracks, drums,
    // over a four-chord progression. The track is rendered past its end and the overhang (the
    // tails of the last notes) is added onto its start, so every pass runs on into the next as if
    // the music never stopped: the loop has no seam.
    static const int progressions[][4] = {{0, 5, 3, 4}, {0, 3, 4, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}};
    // Semitones above the root for the seven degrees of the major scale.
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    // Rhythms of the lead tune, one bar each, in eighths.
    static const std::vector<std::vector<int>> rhythms = {
        {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 2, 2, 2}, {4, 2, 2}};
    const MusicStyle style = StyleOfTrack(index);
    const double beat = 60.0 / style.bpm;
    const int bars = 8;
    // Eight bars of four beats: at 100 bpm a beat is 0.6 s and the loop 19.2 s, or 423360 samples.
    const size_t n = size_t(bars * 4 * beat * kRate);
    // The spare 3 s take the tails. The pad, bass and drum loops write without a bounds check, so
    // whatever they add has to end within this space.
    std::vector<float> out(n + size_t(3 * kRate), 0.0f);
    const double root = 130.81 * std::pow(2.0, ((index * 5) % 12) / 12.0); // C3 moved round the circle
    const int* prog = progressions[style.progression];
    auto degreeFreq = [&](int degree, int octave)
    {
        // Folds the degree into one octave and carries the rest as octaves, for negative degrees
        // too: 8 becomes degree 1 an octave up, 14 semitones, and -1 becomes one semitone below
        // the root.
        const int wrapped = ((degree % 7) + 7) % 7;
        const int semis = major[wrapped] + 12 * ((degree - wrapped) / 7) + 12 * octave;
        return root * std::pow(2.0, semis / 12.0);
    };
    // Converts from the start of the track each time, so rounding errors do not add up from bar to
    // bar.
    auto at = [&](double beats) { return size_t(beats * beat * kRate); };
    // The lead and the drums draw from this one generator in turn, so a change to either alters
    // the other's values.
    Noise noise(Seed("music" + std::to_string(index)));
    int melody = 4; // the lead's scale degree, walking from note to note
    for (int bar = 0; bar < bars; ++bar)
    {
        const int chord = prog[bar % 4];
        const double barBeat = bar * 4.0;
        // Pad: three soft sines over the whole bar, faded in and out within it.
        const size_t barStart = at(barBeat), barLen = at(4);
        // Every other scale degree from the chord's own gives a triad: chord 5 uses degrees 5, 7
        // and 9.
        for (int voice = 0; voice < 3; ++voice)
        {
            const double w = 2 * kPi * degreeFreq(chord + voice * 2, 1) / kRate;
            for (size_t i = 0; i < barLen; ++i)
            {
                const double env =
                    std::min(1.0, i / (0.15 * kRate)) * std::min(1.0, (barLen - i) / (0.15 * kRate));
                out[barStart + i] += float(0.07 * std::sin(w * double(i)) * env);
            }
        }
        // Bass on beats 1 and 3, with a short release so no note stops abruptly.
        for (int b = 0; b < 4; b += 2)
        {
            // The extra division by 2 puts the bass an octave below the chord's root.
            const double w = 2 * kPi * degreeFreq(chord, 0) / 2 / kRate;
            const size_t start = at(barBeat + b), len = at(1.8);
            for (size_t i = 0; i < len; ++i)
            {
                const double t = i / kRate;
                const double release = std::min(1.0, (len - i) / (0.02 * kRate));
                out[start + i] += float(0.3 * (std::sin(w * double(i)) + 0.2 * std::sin(2 * w * double(i))) *
                                        Env(t, 0.01, beat * 1.8) * release);
            }
        }
        // Arpeggio in eighths
        for (int e = 0; e < 8; ++e)
        {
            static const int pattern[] = {0, 2, 4, 7, 4, 2, 4, 9};
            // Steps are scale degrees above the chord, 7 being its octave. The index shifts the
            // starting point, so track 3 begins on pattern[3] = 7.
            const int step = pattern[(e + index) % 8];
            AddChime(out, at(barBeat + e * 0.5), degreeFreq(chord + step, 2), beat * 0.9, 0.08);
        }
        // Lead tune: starts each bar on a tone of the chord, then walks the scale; the last bar
        // comes home to the key's root so the loop closes.
        const std::vector<int>& rhythm =
            rhythms[(Seed(std::to_string(index * 31 + bar)) >> 3) % rhythms.size()];
        // Eighths used so far in this bar. Each rhythm sums to 8, so its notes fill the bar, and a
        // new one should keep to that sum.
        double eighth = 0;
        for (size_t k = 0; k < rhythm.size() && style.lead > 0; ++k)
        {
            // The draw becomes 0, 1 or 2, and doubling it picks the chord's root, third or fifth.
            // Later notes move by at most two degrees either way.
            if (k == 0)
                melody = chord + 2 * int((noise.Next() * 0.5 + 0.5) * 2.99);
            else
                melody += int(std::lround(noise.Next() * 2.0));
            // Degree 7 is the root an octave up; it replaces the walk's choice on the final note.
            if (bar == bars - 1 && k + 1 == rhythm.size())
                melody = 7;
            melody = std::clamp(melody, 0, 11);
            const double length = rhythm[k] * beat * 0.5;
            // Notes ring 1.6 times their written length, so they overlap smoothly. A four-eighths
            // note that closes the last bar runs 1.2 beats past the loop's end, 0.86 s at 84 bpm,
            // and is folded back below.
            AddPartials(out, at(barBeat + eighth * 0.5), degreeFreq(melody, 2), length * 1.6, 0.16,
                        {{1.0, 1.0, 3.0}, {2.0, 0.2 + 0.3 * style.lead, 4.5}, {3.0, 0.25 * style.lead, 6.0}});
            eighth += rhythm[k];
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, a hat on every eighth.
        for (int e = 0; e < 8 && style.drums; ++e)
        {
            const size_t start = at(barBeat + e * 0.5);
            LowPass lp;
            lp.Set(2500);
            for (size_t i = 0; i < size_t(0.25 * kRate); ++i)
            {
                const double t = i / kRate, white = noise.Next();
                // Subtracting the low-passed noise leaves its high part, which makes the hat; the
                // snare uses the other part, lp.y. The kick's phase is the integral of a frequency
                // that falls from 110 to 45 Hz, since a changing frequency cannot just be
                // multiplied by t.
                double v = 0.04 * (white - lp.Run(white)) * std::exp(-t / 0.015);
                if (e % 4 == 0)
                    v += 0.35 * std::sin(2 * kPi * (45 * t + 65 * (1 - std::exp(-t * 30)) / 30)) *
                         std::exp(-t / 0.08);
                else if (e % 4 == 2)
                    v += 0.12 * lp.y * std::exp(-t / 0.05);
                out[start + i] += float(v * std::min(1.0, i / (0.001 * kRate)));
            }
        }
    }
    // Fold first, then cut, then scale: resizing earlier would lose the tails, and adding them can
    // raise the peak. No end fades are applied, as they would be heard at each repeat.
    for (size_t i = n; i < out.size(); ++i)
        out[i - n] += out[i];
    out.resize(n);
    Normalise(out, 0.7);
    return out;
}

std::vector<SoundFile> WriteSounds(const Catalogue::Table& table, const std::string& outDir)
{
    std::vector<SoundFile> files;
    for (const Catalogue::Resource& r : table.resources)
    {
        if (r.kind != Catalogue::Kind::Sound)
            continue;
        // The recorded path is relative; outDir is put in front just for writing.
        SoundFile file{r.name, std::string(kSoundFolder) + r.name + ".wav"};
        WriteAudio(outDir + "/" + file.path, SynthesiseSound(r.name), SF_FORMAT_WAV);
        files.push_back(file);
    }
    return files;
}

void WriteMusic(const std::string& outDir)
{
    const std::vector<std::string>& files = MusicFiles();
    // The position in the list is passed on as the track index, which ties each file name to its
    // tune.
    for (size_t i = 0; i < files.size(); ++i)
        WriteAudio(outDir + "/" + files[i], SynthesiseMusic(int(i)), SF_FORMAT_CAF);
}

} // namespace Vask::Bundle
