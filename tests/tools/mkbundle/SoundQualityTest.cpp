// Listens to the sounds and music the build wrote into the bundle: levels, loop seams, the pitch
// of the peg hits and whether effects heard in one place can be told apart.

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"
#include "tools/mkbundle/Sounds.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Vask::SoundQualityTest
{

namespace
{

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// No file may peak above -1 dBFS, so resampling and mixing keep some headroom.
const double kPeakLimit = std::pow(10.0, -1.0 / 20.0);

// The largest step allowed from a loop's last sample back to its first, full scale being 1
// (-30 dBFS). A seam above it is heard as a click on every pass.
const double kSeamStepLimit = std::pow(10.0, -30.0 / 20.0);

struct Clip
{
    std::vector<float> samples; // mono, full scale 1
    int rate = 0;
};

Clip Read(const std::string& relative)
{
    const std::string path = (fs::path(VASK_BINARY_DIR) / "bundle" / relative).string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Clip clip;
    if (file == nullptr)
    {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return clip;
    }
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    EXPECT_EQ(sf_readf_float(file, frames.data(), info.frames), info.frames) << path;
    sf_close(file);
    clip.rate = info.samplerate;
    clip.samples.resize(size_t(info.frames));
    for (size_t i = 0; i < clip.samples.size(); ++i)
        for (int c = 0; c < info.channels; ++c)
            clip.samples[i] += frames[i * size_t(info.channels) + size_t(c)] / float(info.channels);
    return clip;
}

std::string SoundPath(const std::string& name)
{
    return std::string(Bundle::kSoundFolder) + name + ".wav";
}

std::vector<std::string> SoundNames()
{
    const Catalogue::Table table =
        Catalogue::ReadTable(std::string(VASK_SOURCE_DIR) + "/data/catalogue/resources.txt");
    std::vector<std::string> names;
    for (const Catalogue::Resource& r : table.resources)
        if (r.kind == Catalogue::Kind::Sound)
            names.push_back(r.name);
    return names;
}

// The loops: every music track and every effect the game plays looping.
std::vector<std::string> LoopPaths()
{
    std::vector<std::string> paths = Bundle::MusicFiles();
    for (const std::string& name : SoundNames())
        if (name.find("LOOP") != std::string::npos)
            paths.push_back(SoundPath(name));
    return paths;
}

// Magnitude of the Hann-windowed spectrum of `x` at `freq`.
double Magnitude(const std::vector<float>& x, size_t start, size_t length, double freq, int rate)
{
    double re = 0, im = 0;
    for (size_t i = 0; i < length && start + i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(length));
        const double phase = 2 * kPi * freq * double(i) / rate;
        re += w * x[start + i] * std::cos(phase);
        im += w * x[start + i] * std::sin(phase);
    }
    return std::hypot(re, im);
}

// The strongest spectral peak between 100 Hz and 4 kHz in the 0.1 s after the attack, found on a
// 5 Hz grid and refined to a tenth of a hertz.
double Fundamental(const Clip& clip)
{
    const size_t start = size_t(clip.rate * 0.005), length = size_t(clip.rate * 0.1);
    double best = 0, bestMagnitude = -1;
    for (double f = 100; f <= 4000; f += 5)
        if (const double m = Magnitude(clip.samples, start, length, f, clip.rate); m > bestMagnitude)
            bestMagnitude = m, best = f;
    for (double step : {1.0, 0.1})
    {
        const double centre = best;
        for (double f = centre - 10 * step; f <= centre + 10 * step; f += step)
            if (const double m = Magnitude(clip.samples, start, length, f, clip.rate); m > bestMagnitude)
                bestMagnitude = m, best = f;
    }
    return best;
}

// Normalised autocorrelation at one period of `freq`: near 1 for a clear pitch, near 0 for noise.
double Periodicity(const Clip& clip, double freq)
{
    const size_t lag = size_t(std::lround(clip.rate / freq));
    const size_t start = size_t(clip.rate * 0.005), length = size_t(clip.rate * 0.1);
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = start; i < start + length && i + lag < clip.samples.size(); ++i)
    {
        xy += double(clip.samples[i]) * clip.samples[i + lag];
        xx += double(clip.samples[i]) * clip.samples[i];
        yy += double(clip.samples[i + lag]) * clip.samples[i + lag];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

// What a listener tells effects apart by: the loudness of seven octave bands (100 Hz up) in each
// quarter of the sound, as a unit vector.
std::vector<double> Fingerprint(const Clip& clip)
{
    constexpr int kBands = 7, kQuarters = 4;
    std::vector<double> print(kBands * kQuarters, 0.0);
    const size_t n = clip.samples.size();
    for (int band = 0; band < kBands; ++band)
    {
        // A band-pass biquad one octave wide around the band's centre.
        const double centre = 141.0 * std::pow(2.0, band);
        const double w = 2 * kPi * std::min(centre, clip.rate * 0.45) / clip.rate;
        const double alpha = std::sin(w) / (2 * std::sqrt(2.0));
        const double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0,
                     a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double x = clip.samples[i], y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            print[size_t(band * kQuarters) + std::min<size_t>(kQuarters - 1, i * kQuarters / n)] += y * y;
        }
    }
    double norm = 0;
    for (double& v : print)
    {
        v = std::sqrt(v);
        norm += v * v;
    }
    for (double& v : print)
        v /= std::sqrt(std::max(norm, 1e-12));
    return print;
}

double Similarity(const std::vector<double>& a, const std::vector<double>& b)
{
    double dot = 0;
    for (size_t i = 0; i < a.size(); ++i)
        dot += a[i] * b[i];
    return dot;
}

} // namespace

TEST(SoundQuality, EveryFilePeaksAtOrBelowMinusOneDbfs)
{
    std::vector<std::string> paths = Bundle::MusicFiles();
    for (const std::string& name : SoundNames())
        paths.push_back(SoundPath(name));
    ASSERT_GT(paths.size(), 60u);
    for (const std::string& path : paths)
    {
        const Clip clip = Read(path);
        float peak = 0;
        for (float s : clip.samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, kPeakLimit) << path << " peaks at " << 20 * std::log10(peak) << " dBFS";
    }
}

TEST(SoundQuality, LoopsJoinWithoutAClick)
{
    const std::vector<std::string> loops = LoopPaths();
    ASSERT_EQ(loops.size(), Bundle::MusicFiles().size() + 2) << "the fireball and lightning loops";
    for (const std::string& path : loops)
    {
        const Clip clip = Read(path);
        ASSERT_GT(clip.samples.size(), 2u) << path;
        const double seam = std::abs(clip.samples.back() - clip.samples.front());
        EXPECT_LE(seam, kSeamStepLimit)
            << path << ": last " << clip.samples.back() << ", first " << clip.samples.front();
        // The loop's level does not collapse towards the seam, which would be heard as a gap.
        const size_t edge = size_t(clip.rate * 0.05);
        double head = 0, middle = 0;
        for (size_t i = 0; i < edge; ++i)
        {
            head += std::abs(clip.samples[i]) + std::abs(clip.samples[clip.samples.size() - 1 - i]);
            middle += 2 * std::abs(clip.samples[clip.samples.size() / 2 - edge / 2 + i]);
        }
        EXPECT_GT(head, 0.1 * middle) << path << ": silent at the seam";
    }
}

// The game plays a run of peg hits as SOUND_PEGHIT (SOUND_PEGHIT2 once the shot scores well)
// shifted by (hits - 12) semitones for hits 1 to 11, then SOUND_PEGHIT_HIGH shifted by
// (hits - 24). The run keeps rising only if the high sound is the low one an octave up.
TEST(SoundQuality, PegHitsRiseAsOneScale)
{
    const Clip low = Read(SoundPath("SOUND_PEGHIT"));
    const Clip second = Read(SoundPath("SOUND_PEGHIT2"));
    const Clip high = Read(SoundPath("SOUND_PEGHIT_HIGH"));
    const double f = Fundamental(low);
    // A hit eleven semitones down and two octaves of rise above it stay in the clearly heard range.
    EXPECT_GE(f * std::pow(2.0, -11.0 / 12), 250.0);
    EXPECT_LE(f * 2.2, 3000.0);
    EXPECT_NEAR(Fundamental(second) / f, 1.0, 0.01);
    EXPECT_NEAR(Fundamental(high) / f, 2.0, 0.02);
    for (const auto& [name, clip] : {std::pair{"low", &low}, {"second", &second}, {"high", &high}})
    {
        const double periodicity = Periodicity(*clip, Fundamental(*clip));
        EXPECT_GT(periodicity, 0.8) << name << ": no clear pitch";
    }
}

TEST(SoundQuality, EffectsOfOnePlaceSoundDistinct)
{
    // Effects a player hears in the same place, grouped by that place; every two of a group and
    // every two groups' effects must differ in their band loudness over time.
    const std::map<std::string, std::vector<std::string>> places = {
        {"launcher", {"SOUND_CANNONCOCK", "SOUND_CANNONSHOT", "SOUND_FIREBALLSHOT"}},
        {"bucket", {"SOUND_BUCKETHIT", "SOUND_FREEBALL"}},
        {"powers",
         {"SOUND_POWERUP", "SOUND_POWERUP_00_GUIDE", "SOUND_POWERUP_01_MULTIBALL", "SOUND_POWERUP_02_PYRAMID",
          "SOUND_POWERUP_03_SPACEBLAST", "SOUND_POWERUP_04_FLIPPERS", "SOUND_POWERUP_05_SPOOKYBALL",
          "SOUND_POWERUP_06_FLOWERPOWER", "SOUND_POWERUP_07_LUCKYSPIN", "SOUND_POWERUP_08_FIREBALL",
          "SOUND_POWERUP_09_ZEN", "SOUND_POWERUP_10_LIGHTNING"}},
        {"dialogs", {"SOUND_DIALOG_MOVE", "SOUND_SPEECH_BUBBLE_POPUP", "SOUND_TEXT_WOOSH"}},
        {"buttons", {"SOUND_BUTTON1", "SOUND_BUTTON2"}},
    };
    // Two effects whose fingerprints agree this closely sound alike.
    constexpr double kAlike = 0.97;
    std::vector<std::pair<std::string, std::vector<double>>> prints;
    for (const auto& [place, names] : places)
        for (const std::string& name : names)
            prints.emplace_back(name, Fingerprint(Read(SoundPath(name))));
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b)
            EXPECT_LT(Similarity(prints[a].second, prints[b].second), kAlike)
                << prints[a].first << " and " << prints[b].first << " sound alike";
}

} // namespace Vask::SoundQualityTest
