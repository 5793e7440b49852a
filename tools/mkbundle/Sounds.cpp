#include "tools/mkbundle/Sounds.h"

#include "tools/mkbundle/FileUtil.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSoundRate;

enum class Synth
{
    Tone,     // a soft bell-like tone
    Sweep,    // a tone gliding from f0 to f1
    Chime,    // inharmonic bell partials
    Click,    // a short tick
    Noise,    // a low noise burst (explosions, shots, stamps)
    Whoosh,   // band noise sweeping from f0 to f1
    Arpeggio, // chimes on the steps of `notes`
    Voice,    // a vowel-like hum gliding from f0 to f1
    Crowd,    // many small claps
    Roll,     // a drum roll of f0 hits per second
    Crackle,  // a loopable crackling noise
};

struct Recipe
{
    const char* name;
    Synth synth;
    double f0;
    double f1;
    double seconds;
    double volume;
    std::vector<int> notes = {}; // semitones above f0
};

const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes = {
        {"SOUND_AAH", Synth::Voice, 220, 196, 1.2, 0.8},
        {"SOUND_ADD_BALL", Synth::Arpeggio, 523, 0, 0.4, 0.7, {0, 7}},
        {"SOUND_APPLAUSE", Synth::Crowd, 0, 0, 2.5, 0.7},
        {"SOUND_AWARD", Synth::Arpeggio, 523, 0, 1.0, 0.8, {0, 4, 7, 12}},
        {"SOUND_BUBBLES", Synth::Arpeggio, 700, 0, 0.6, 0.5, {0, 5, 2, 9, 4}},
        {"SOUND_BUCKETHIT", Synth::Noise, 400, 0, 0.35, 0.8},
        {"SOUND_BUTTON1", Synth::Click, 1200, 0, 0.06, 0.6},
        {"SOUND_BUTTON2", Synth::Click, 800, 0, 0.08, 0.6},
        {"SOUND_CANNONCOCK", Synth::Click, 300, 0, 0.12, 0.7},
        {"SOUND_CANNONSHOT", Synth::Noise, 250, 0, 0.45, 0.9},
        {"SOUND_COINSPIN", Synth::Arpeggio, 1568, 0, 0.8, 0.5, {0, 12, 0, 12, 0, 12}},
        {"SOUND_COINSPIN_NO", Synth::Sweep, 440, 220, 0.5, 0.6},
        {"SOUND_CYMBAL", Synth::Noise, 6000, 0, 1.4, 0.6},
        {"SOUND_DIALOG_MOVE", Synth::Whoosh, 500, 1500, 0.35, 0.5},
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
        {"SOUND_PEGHIT", Synth::Chime, 880, 0, 0.35, 0.7},
        {"SOUND_PEGHIT2", Synth::Chime, 988, 0, 0.35, 0.7},
        {"SOUND_PEGHIT3", Synth::Chime, 1108, 0, 0.35, 0.7},
        {"SOUND_PEGHIT_HIGH", Synth::Chime, 1480, 0, 0.35, 0.7},
        {"SOUND_PEGHIT_LOW", Synth::Chime, 660, 0, 0.35, 0.7},
        {"SOUND_PEGPOP", Synth::Click, 1800, 0, 0.08, 0.6},
        {"SOUND_PEGSPARK", Synth::Noise, 5000, 0, 0.2, 0.5},
        {"SOUND_PENALTY", Synth::Sweep, 220, 110, 0.7, 0.8},
        {"SOUND_POINTBOOST", Synth::Sweep, 600, 1400, 0.4, 0.7},
        {"SOUND_POWERUP", Synth::Sweep, 400, 1600, 0.6, 0.7},
        {"SOUND_POWERUP_00_GUIDE", Synth::Arpeggio, 698, 0, 0.7, 0.8, {0, 5, 9}},
        {"SOUND_POWERUP_01_MULTIBALL", Synth::Arpeggio, 659, 0, 0.7, 0.8, {0, 7, 12, 7}},
        {"SOUND_POWERUP_02_PYRAMID", Synth::Arpeggio, 587, 0, 0.8, 0.8, {0, 3, 7, 10}},
        {"SOUND_POWERUP_03_SPACEBLAST", Synth::Sweep, 1600, 200, 0.8, 0.8},
        {"SOUND_POWERUP_04_FLIPPERS", Synth::Arpeggio, 523, 0, 0.6, 0.8, {0, 12, 0, 12}},
        {"SOUND_POWERUP_05_SPOOKYBALL", Synth::Voice, 330, 220, 1.0, 0.6},
        {"SOUND_POWERUP_06_FLOWERPOWER", Synth::Arpeggio, 784, 0, 0.8, 0.8, {0, 2, 4, 7, 9}},
        {"SOUND_POWERUP_07_LUCKYSPIN", Synth::Arpeggio, 880, 0, 0.9, 0.8, {0, 4, 0, 4, 7}},
        {"SOUND_POWERUP_08_FIREBALL", Synth::Whoosh, 200, 3000, 0.8, 0.8},
        {"SOUND_POWERUP_09_ZEN", Synth::Chime, 440, 0, 2.0, 0.8},
        {"SOUND_POWERUP_10_LIGHTNING", Synth::Noise, 3500, 0, 0.9, 0.9},
        {"SOUND_POWERUP_LIGHTNING_HIT", Synth::Noise, 2500, 0, 0.4, 0.9},
        {"SOUND_RAINBOW", Synth::Arpeggio, 523, 0, 1.2, 0.7, {0, 2, 4, 5, 7, 9, 11, 12}},
        {"SOUND_RICHOCHET", Synth::Sweep, 2200, 900, 0.3, 0.6},
        {"SOUND_SCORECOUNTER", Synth::Click, 2000, 0, 0.04, 0.5},
        {"SOUND_SIGH", Synth::Voice, 260, 160, 1.0, 0.6},
        {"SOUND_SKILLSHOT", Synth::Arpeggio, 880, 0, 0.6, 0.8, {0, 7, 12}},
        {"SOUND_SLOWMO", Synth::Sweep, 400, 100, 1.2, 0.7},
        {"SOUND_SPEECH_BUBBLE_POPUP", Synth::Sweep, 500, 900, 0.15, 0.6},
        {"SOUND_SPOOKYBALL2", Synth::Voice, 350, 250, 0.9, 0.6},
        {"SOUND_SPOOKYBALL3", Synth::Voice, 300, 200, 0.9, 0.6},
        {"SOUND_SPOOKYBALL4", Synth::Voice, 250, 330, 0.9, 0.6},
        {"SOUND_STAGE_DREAMY_IN", Synth::Arpeggio, 392, 0, 1.5, 0.6, {0, 4, 7, 11, 14}},
        {"SOUND_STAGE_DREAMY_OUT", Synth::Arpeggio, 392, 0, 1.5, 0.6, {14, 11, 7, 4, 0}},
        {"SOUND_STAMP", Synth::Noise, 300, 0, 0.3, 0.9},
        {"SOUND_TEXT_WOOSH", Synth::Whoosh, 600, 2000, 0.4, 0.5},
        {"SOUND_TING", Synth::Chime, 2093, 0, 0.6, 0.6},
        {"SOUND_TROPHY_PHOTO_IN", Synth::Whoosh, 1000, 300, 0.5, 0.6},
        {"SOUND_TROPHY_WIN_INTRO", Synth::Arpeggio, 523, 0, 2.0, 0.8, {0, 4, 7, 12, 16, 19, 24, 28}},
        {"SOUND_TYPING", Synth::Click, 2500, 0, 0.05, 0.5},
        {"SOUND_WHISTLE", Synth::Sweep, 1800, 2600, 0.6, 0.6},
        {"SOUND_WOOSH", Synth::Whoosh, 400, 1800, 0.45, 0.6},
    };
    return recipes;
}

struct Noise
{
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed | 1u) {}
    double Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0x800000) - 1.0;
    }
};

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
    void Set(double freq, double q)
    {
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
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct LowPass
{
    double k = 1, y = 0;
    void Set(double freq) { k = 1 - std::exp(-2 * kPi * freq / kRate); }
    double Run(double x) { return y += k * (x - y); }
};

double Env(double t, double attack, double length)
{
    if (t < attack)
        return t / attack;
    return std::exp(-5.0 * (t - attack) / std::max(length, 1e-3));
}

void AddChime(std::vector<float>& out, size_t start, double f, double length, double gain)
{
    static const double partials[][2] = {{1.0, 1.0}, {2.76, 0.45}, {5.40, 0.25}, {8.93, 0.12}};
    const size_t n = std::min(out.size() - std::min(out.size(), start), size_t(length * kRate));
    for (size_t i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(2 * kPi * f * p[0] * t) * std::exp(-t * (3.0 + p[0]) / length);
        out[start + i] += float(gain * v * std::min(1.0, t / 0.002));
    }
}

void Normalise(std::vector<float>& s, double peak)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m <= 0)
        return;
    const float g = float(peak / m);
    for (float& v : s)
        v *= g;
}

// Short fades at both ends, so no sound starts or stops with a click.
void FadeEnds(std::vector<float>& s)
{
    const size_t n = std::min<size_t>(s.size() / 2, size_t(0.004 * kRate));
    for (size_t i = 0; i < n; ++i)
    {
        const float g = float(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<float> Render(const Recipe& r)
{
    const size_t n = std::max<size_t>(1, size_t(r.seconds * kRate));
    std::vector<float> out(n, 0.0f);
    Noise noise(Seed(r.name));
    switch (r.synth)
    {
    case Synth::Tone:
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            out[i] = float((std::sin(2 * kPi * r.f0 * t) + 0.3 * std::sin(4 * kPi * r.f0 * t)) *
                           Env(t, 0.005, r.seconds * 0.5));
        }
        break;
    case Synth::Sweep:
    {
        double phase = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate, u = t / r.seconds;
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
            out[i] = float((0.6 * noise.Next() + std::sin(2 * kPi * r.f0 * t)) *
                           std::exp(-t * 60 / (r.seconds * 10)));
        }
        break;
    case Synth::Noise:
    {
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
            if (i % 32 == 0)
                bp.Set(r.f0 * std::pow(r.f1 / r.f0, u), 2.0);
            out[i] = float(bp.Run(noise.Next()) * std::sin(kPi * u));
        }
        break;
    }
    case Synth::Arpeggio:
    {
        const size_t steps = r.notes.size();
        const double step = r.seconds / (steps + 1.5);
        for (size_t k = 0; k < steps; ++k)
            AddChime(out, size_t(k * step * kRate), r.f0 * std::pow(2.0, r.notes[k] / 12.0), step * 2.5, 1.0);
        break;
    }
    case Synth::Voice:
    {
        BandPass f1, f2;
        f1.Set(700, 4);
        f2.Set(1150, 5);
        double phase = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = i / kRate, u = t / r.seconds;
            const double f = (r.f0 + (r.f1 - r.f0) * u) * (1 + 0.01 * std::sin(2 * kPi * 5 * t));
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
            const size_t at = size_t((noise.Next() * 0.5 + 0.5) * (n - 1));
            const double gain = 0.3 + 0.7 * (noise.Next() * 0.5 + 0.5);
            for (size_t i = 0; i < size_t(0.03 * kRate) && at + i < n; ++i)
                out[at + i] += float(gain * noise.Next() * std::exp(-double(i) / (0.006 * kRate)));
        }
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
        const size_t period = size_t(kRate / r.f0);
        for (size_t i = 0; i < n; ++i)
        {
            const double hit = std::exp(-double(i % period) / (0.02 * kRate));
            const double u = double(i) / n;
            out[i] = float(lp.Run(noise.Next()) * hit * (0.5 + 0.5 * u));
        }
        break;
    }
    case Synth::Crackle:
    {
        // Pops at random places on a soft band of noise; the level is flat so the sound loops.
        BandPass bp;
        bp.Set(r.f0, 0.8);
        for (size_t i = 0; i < n; ++i)
            out[i] = float(0.25 * bp.Run(noise.Next()));
        for (int pop = 0; pop < int(r.seconds * 40); ++pop)
        {
            const size_t at = size_t((noise.Next() * 0.5 + 0.5) * (n - 200));
            for (size_t i = 0; i < 120; ++i)
                out[at + i] += float(noise.Next() * std::exp(-double(i) / 25.0));
        }
        break;
    }
    }
    Normalise(out, 0.85 * r.volume);
    if (r.synth != Synth::Crackle)
        FadeEnds(out);
    return out;
}

void WriteAudio(const std::string& path, const std::vector<float>& samples, int format)
{
    EnsureParentDir(path);
    const std::string temp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = kSoundRate;
    info.channels = 1;
    info.format = format | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const sf_count_t written = sf_write_short(file, pcm.data(), sf_count_t(pcm.size()));
    const int closed = sf_close(file);
    if (written != sf_count_t(pcm.size()) || closed != 0)
    {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path);
    }
    RenameOver(temp, path);
}

} // namespace

std::vector<float> SynthesiseSound(const std::string& name)
{
    for (const Recipe& r : Recipes())
        if (name == r.name)
            return Render(r);
    // A sound the table does not know yet still gets a gentle chime of its own pitch.
    const Recipe fallback{"", Synth::Chime, 600.0 + Seed(name) % 900, 0, 0.5, 0.6};
    return Render(fallback);
}

const std::vector<std::string>& MusicFiles()
{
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
    // Eight bars of bass, a chord pad and an arpeggio over a four-chord progression. Every
    // voice ends inside the loop, so the track repeats without a seam.
    static const int progressions[][4] = {{0, 5, 3, 4}, {0, 3, 4, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}};
    static const int major[] = {0, 2, 4, 5, 7, 9, 11};
    const int bpm = 96 + (index * 7) % 40;
    const double beat = 60.0 / bpm;
    const int bars = 8;
    const size_t n = size_t(bars * 4 * beat * kRate);
    std::vector<float> out(n, 0.0f);
    const double root = 130.81 * std::pow(2.0, ((index * 5) % 12) / 12.0); // C3 moved round the circle
    const int* prog = progressions[index % 4];
    auto degreeFreq = [&](int degree, int octave)
    {
        const int semis = major[degree % 7] + 12 * (degree / 7) + 12 * octave;
        return root * std::pow(2.0, semis / 12.0);
    };
    for (int bar = 0; bar < bars; ++bar)
    {
        const int chord = prog[bar % 4];
        const size_t barStart = size_t(bar * 4 * beat * kRate);
        // Pad: three soft sines over the whole bar
        const size_t barLen = size_t(4 * beat * kRate);
        for (int voice = 0; voice < 3; ++voice)
        {
            const double f = degreeFreq(chord + voice * 2, 1);
            for (size_t i = 0; i < barLen && barStart + i < n; ++i)
            {
                const double t = i / kRate;
                const double env = std::min(1.0, t / 0.15) * std::min(1.0, (barLen - i) / (0.15 * kRate));
                out[barStart + i] += float(0.08 * std::sin(2 * kPi * f * t) * env);
            }
        }
        // Bass on beats 1 and 3
        for (int b = 0; b < 4; b += 2)
        {
            const double f = degreeFreq(chord, 0) / 2;
            const size_t start = barStart + size_t(b * beat * kRate);
            const size_t len = size_t(beat * 1.8 * kRate);
            for (size_t i = 0; i < len && start + i < n; ++i)
            {
                const double t = i / kRate;
                out[start + i] += float(0.3 * std::sin(2 * kPi * f * t) * Env(t, 0.01, beat * 1.8));
            }
        }
        // Arpeggio in eighths
        for (int e = 0; e < 8; ++e)
        {
            static const int pattern[] = {0, 2, 4, 7, 4, 2, 4, 9};
            const int step = pattern[(e + index) % 8];
            AddChime(out, barStart + size_t(e * beat / 2 * kRate), degreeFreq(chord + step, 2), beat * 0.9,
                     0.12);
        }
    }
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
        SoundFile file{r.name, std::string(kSoundFolder) + r.name + ".wav"};
        WriteAudio(outDir + "/" + file.path, SynthesiseSound(r.name), SF_FORMAT_WAV);
        files.push_back(file);
    }
    return files;
}

void WriteMusic(const std::string& outDir)
{
    const std::vector<std::string>& files = MusicFiles();
    for (size_t i = 0; i < files.size(); ++i)
        WriteAudio(outDir + "/" + files[i], SynthesiseMusic(int(i)), SF_FORMAT_CAF);
}

} // namespace Vask::Bundle
