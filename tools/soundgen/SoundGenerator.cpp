// Synthesises the game's sounds from oscillators, noise and envelopes and writes them as small
// mono 16-bit WAV files, and the soundtrack as Ogg Vorbis (a tenth of its PCM size; the game
// streams it). Run by tools/generate-sounds; the build never runs it, the files are committed
// under content/sounds/.
//
//   tt_soundgen <output-dir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// Small deterministic noise source so every run writes the same bytes.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// One-pole low-pass; `cutoff` in Hz may change every sample.
struct LowPass {
    float y = 0.f;
    float Step(float x, float cutoff) {
        float a = 1.f - std::exp(static_cast<float>(-2.0 * kPi * cutoff / kRate));
        y += a * (x - y);
        return y;
    }
};

// State-variable filter giving the band-pass output (Chamberlin form, stable below ~rate/6).
struct BandPass {
    float low = 0.f, band = 0.f;
    float Step(float x, float cutoff, float q) {
        float f = 2.f * std::sin(static_cast<float>(kPi * std::min(cutoff, kRate / 6.f) / kRate));
        low += f * band;
        float high = x - low - q * band;
        band += f * high;
        return band;
    }
};

double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
int samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double triangle(double phase) {
    double p = phase - std::floor(phase);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}
double square(double phase) { return (phase - std::floor(phase)) < 0.5 ? 1.0 : -1.0; }
double saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }

// Attack then exponential decay, with a short release so notes never end in a click.
float pluckEnvelope(double t, double length, double attack, double decay) {
    if (t < 0.0 || t >= length) return 0.f;
    double a = t < attack ? t / attack : 1.0;
    double release = std::min(0.03, length * 0.3);
    double r = t > length - release ? (length - t) / release : 1.0;
    return static_cast<float>(a * std::exp(-(t - std::min(t, attack)) / decay) * r);
}

void mixInto(Buffer& out, double start, const Buffer& note, float gain) {
    int offset = samples(start);
    if (out.size() < static_cast<std::size_t>(offset) + note.size()) out.resize(static_cast<std::size_t>(offset) + note.size(), 0.f);
    for (std::size_t i = 0; i < note.size(); ++i) out[static_cast<std::size_t>(offset) + i] += gain * note[i];
}

// Renders `seconds` of audio from a function of (time, sample index).
Buffer render(double seconds, const std::function<float(double, int)>& f) {
    Buffer b(static_cast<std::size_t>(samples(seconds)));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = f(static_cast<double>(i) / kRate, static_cast<int>(i));
    return b;
}

// --- instruments ------------------------------------------------------------------------------

// Warm bass: a low-passed saw over a triangle so it is still heard on a phone speaker.
Buffer bass(int midi, double length) {
    double f = hz(midi);
    LowPass lp;
    return render(length, [&, f](double t, int) {
        double v = 0.6 * triangle(f * t) + 0.4 * saw(f * t);
        return lp.Step(static_cast<float>(v), 900.f) * pluckEnvelope(t, length, 0.005, 0.45);
    });
}

// Plucked string (Karplus-Strong): a noise burst circulating in a damped delay line.
Buffer pluck(int midi, double length, std::uint32_t seed) {
    Noise noise(seed);
    auto period = static_cast<std::size_t>(std::max(2.0, std::round(kRate / hz(midi))));
    std::vector<float> line(period);
    LowPass soften;
    for (auto& s : line) s = soften.Step(noise.Next(), 3000.f);
    std::size_t pos = 0;
    return render(length, [&](double t, int) {
        std::size_t next = (pos + 1) % period;
        float out = line[pos];
        line[pos] = 0.4985f * (line[pos] + line[next]);
        pos = next;
        return out * pluckEnvelope(t, length, 0.002, 10.0);
    });
}

// Marimba-like bell for the melody: a fundamental with a fast-fading fourth partial.
Buffer bell(int midi, double length) {
    double f = hz(midi);
    return render(length, [=](double t, int) {
        double body = std::sin(2.0 * kPi * f * t) * std::exp(-t / 0.35);
        double strike = 0.35 * std::sin(2.0 * kPi * 4.0 * f * t) * std::exp(-t / 0.05);
        double shimmer = 0.12 * std::sin(2.0 * kPi * 2.0 * f * t) * std::exp(-t / 0.2);
        return static_cast<float>(body + strike + shimmer) * pluckEnvelope(t, length, 0.003, 1e9);
    });
}

Buffer kick() {
    double phase = 0.0;
    return render(0.25, [&](double t, int) {
        double f = 50.0 + 110.0 * std::exp(-t / 0.03);
        phase += f / kRate;
        return static_cast<float>(std::sin(2.0 * kPi * phase) * std::exp(-t / 0.09));
    });
}

Buffer snare(std::uint32_t seed) {
    Noise noise(seed);
    BandPass bp;
    return render(0.18, [&](double t, int) {
        float n = bp.Step(noise.Next(), 1800.f, 0.7f) * static_cast<float>(std::exp(-t / 0.05));
        float body = static_cast<float>(0.4 * std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t / 0.03));
        return n + body;
    });
}

Buffer hat(std::uint32_t seed) {
    Noise noise(seed);
    LowPass lp;
    return render(0.05, [&](double t, int) {
        float n = noise.Next();
        return (n - lp.Step(n, 5000.f)) * static_cast<float>(std::exp(-t / 0.012));
    });
}

// --- the soundtrack -----------------------------------------------------------------------------

struct Note {
    double beat;
    double beats;
    int midi;
};

// One 8-bar section of the soundtrack at 100 beats per minute, mixed into `out` from `t0`.
struct Section {
    int roots[8];
    int chords[8][3];
    std::vector<Note> melody;
    int melodyShift;   // semitones added to the melody (a lift for the repeat)
    bool drums;        // the breakdown plays without kick and snare
    bool counter;      // a plucked counter-melody an octave under the tune
};

void mixSection(Buffer& out, double t0, const Section& s, std::uint32_t& seed) {
    constexpr double kBeat = 0.6;
    for (int bar = 0; bar < 8; ++bar) {
        double b0 = t0 + bar * 4 * kBeat;
        int root = s.roots[bar];
        // Bass: root, pick-up root, fifth, octave, fifth.
        const Note bassLine[] = {{0, 0.9, root}, {1.5, 0.4, root}, {2, 0.9, root + 7}, {3, 0.4, root + 12}, {3.5, 0.4, root + 7}};
        for (const Note& n : bassLine) mixInto(out, b0 + n.beat * kBeat, bass(n.midi, n.beats * kBeat), 0.42f);
        // Chords strummed on 1, the and of 2, and 4.
        for (double beat : {0.0, 1.5, 3.0})
            for (int c = 0; c < 3; ++c) mixInto(out, b0 + beat * kBeat + 0.012 * c, pluck(s.chords[bar][c], 1.1, ++seed), 0.22f);
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
        if (s.drums) {
            for (double beat : {0.0, 2.0}) mixInto(out, b0 + beat * kBeat, kick(), 0.5f);
            for (double beat : {1.0, 3.0}) mixInto(out, b0 + beat * kBeat, snare(++seed), 0.22f);
        }
        for (int e = 0; e < 8; ++e) mixInto(out, b0 + e * 0.5 * kBeat, hat(++seed), e % 2 ? 0.05f : 0.09f);
    }
    for (const Note& n : s.melody) {
        mixInto(out, t0 + n.beat * kBeat, bell(n.midi + s.melodyShift, n.beats * kBeat + 0.5), 0.3f);
        if (s.counter) mixInto(out, t0 + (n.beat + 0.5) * kBeat, pluck(n.midi + s.melodyShift - 12, 0.5, ++seed), 0.12f);
    }
}

// Four sections of 8 bars (A, B, A lifted with a counter-melody, a drumless breakdown), about
// 77 seconds before it repeats, so a level rarely hears the same bar twice.
Buffer soundtrack() {
    constexpr double kBeat = 0.6;
    constexpr double kSection = 8 * 4 * kBeat;
    const std::vector<Note> tuneA = {
        {0, 1, 76},     {1, 0.5, 79},   {1.5, 0.5, 81}, {2, 1, 79},     {3, 1, 76},
        {4, 0.5, 74},   {4.5, 0.5, 76}, {5, 1, 74},     {6, 1, 71},     {7, 1, 67},
        {8, 1, 72},     {9, 0.5, 76},   {9.5, 0.5, 81}, {10, 1, 79},    {11, 1, 76},
        {12, 0.5, 77},  {12.5, 0.5, 76}, {13, 0.5, 74}, {13.5, 0.5, 72}, {14, 2, 69},
        {16, 1, 76},    {17, 0.5, 79},  {17.5, 0.5, 84}, {18, 0.5, 83}, {18.5, 0.5, 81}, {19, 1, 79},
        {20, 1, 79},    {21, 0.5, 77},  {21.5, 0.5, 76}, {22, 2, 74},
        {24, 0.5, 72},  {24.5, 0.5, 77}, {25, 1, 81},   {26, 0.5, 79},  {26.5, 0.5, 77}, {27, 1, 81},
        {28, 1, 79},    {29, 0.5, 74},  {29.5, 0.5, 76}, {30, 0.5, 77}, {30.5, 0.5, 74}, {31, 1, 71},
    };
    // The B tune answers over Am F C G: longer notes, lower, ending on the dominant.
    const std::vector<Note> tuneB = {
        {0, 1.5, 72},   {1.5, 0.5, 71}, {2, 2, 69},
        {4, 1, 72},     {5, 1, 74},     {6, 2, 77},
        {8, 1.5, 76},   {9.5, 0.5, 74}, {10, 1, 72},    {11, 1, 67},
        {12, 1, 71},    {13, 1, 74},    {14, 2, 79},
        {16, 1.5, 81},  {17.5, 0.5, 79}, {18, 2, 76},
        {20, 1, 77},    {21, 1, 76},    {22, 2, 72},
        {24, 1, 76},    {25, 1, 79},    {26, 1, 84},    {27, 1, 79},
        {28, 1, 77},    {29, 1, 74},    {30, 2, 71},
    };
    const Section a{{48, 43, 45, 41, 48, 43, 41, 43},
                    {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67}},
                    tuneA, 0, true, false};
    const Section b{{45, 41, 48, 43, 45, 41, 48, 43},
                    {{57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}, {60, 64, 67}, {59, 62, 67}},
                    tuneB, 0, true, false};
    Section lifted = a;
    lifted.melodyShift = 12;
    lifted.counter = true;
    Section breakdown = b;
    breakdown.drums = false;
    breakdown.melodyShift = 12;

    Buffer out;
    std::uint32_t seed = 1234;
    const Section* order[] = {&a, &b, &lifted, &breakdown};
    for (int i = 0; i < 4; ++i) mixSection(out, i * kSection, *order[i], seed);

    // Whatever rings past the end is folded onto the start, so the loop joins without a seam.
    auto loopLength = static_cast<std::size_t>(samples(4 * kSection));
    if (out.size() < loopLength) out.resize(loopLength, 0.f);
    for (std::size_t i = loopLength; i < out.size(); ++i) out[i - loopLength] += out[i];
    out.resize(loopLength);
    return out;
}

// --- effects ------------------------------------------------------------------------------------

Buffer click() {
    Noise noise(7);
    return render(0.04, [&](double t, int) {
        double tone = std::sin(2.0 * kPi * 2200.0 * t) * std::exp(-t / 0.008);
        return static_cast<float>(tone + 0.3 * noise.Next() * std::exp(-t / 0.002)) * pluckEnvelope(t, 0.04, 0.0007, 1e9);
    });
}

Buffer pop() {
    double phase = 0.0;
    return render(0.13, [&](double t, int) {
        double f = 380.0 + 700.0 * (1.0 - std::exp(-t / 0.02));
        phase += f / kRate;
        return static_cast<float>(std::sin(2.0 * kPi * phase)) * pluckEnvelope(t, 0.13, 0.002, 0.035);
    });
}

// A soft cushion thump with a small upward chirp.
Buffer sit() {
    double low = 0.0, chirp = 0.0;
    return render(0.3, [&](double t, int) {
        low += (90.0 + 140.0 * std::exp(-t / 0.04)) / kRate;
        chirp += (520.0 + 500.0 * t / 0.3) / kRate;
        double thump = std::sin(2.0 * kPi * low) * std::exp(-t / 0.07);
        double up = 0.35 * std::sin(2.0 * kPi * chirp) * (t > 0.06 ? std::exp(-(t - 0.06) / 0.06) * std::min(1.0, (t - 0.06) / 0.01) : 0.0);
        return static_cast<float>(thump + up) * pluckEnvelope(t, 0.3, 0.003, 1e9);
    });
}

// Two short blasts of a two-tone horn (a major third), low-passed to sound like a car.
Buffer honk() {
    LowPass lp;
    return render(0.62, [&](double t, int) {
        bool first = t < 0.2, second = t >= 0.3 && t < 0.58;
        if (!first && !second) return lp.Step(0.f, 1500.f);
        double local = first ? t : t - 0.3, length = first ? 0.2 : 0.28;
        double v = 0.5 * square(400.0 * t) + 0.5 * square(504.0 * t) + 0.3 * saw(800.0 * t);
        double env = std::min(1.0, local / 0.01) * std::min(1.0, (length - local) / 0.02);
        return lp.Step(static_cast<float>(v * env), 1500.f);
    });
}

// Cartoon blast: falling low-passed noise over a deep thump.
Buffer explosion() {
    Noise noise(99);
    LowPass rumble, crackle;
    double phase = 0.0;
    return render(1.3, [&](double t, int) {
        float n = noise.Next();
        float body = rumble.Step(n, static_cast<float>(150.0 + 2500.0 * std::exp(-t / 0.15))) * 2.2f;
        float bits = (n - crackle.Step(n, 2500.f)) * static_cast<float>(0.25 * std::exp(-t / 0.05));
        phase += (40.0 + 80.0 * std::exp(-t / 0.08)) / kRate;
        double thump = 0.9 * std::sin(2.0 * kPi * phase) * std::exp(-t / 0.25);
        return static_cast<float>((body + bits + thump) * pluckEnvelope(t, 1.3, 0.004, 0.4));
    });
}

// A car set down: a low clunk and a short metallic ring.
Buffer carPlacing() {
    double low = 0.0;
    Noise noise(5);
    BandPass bp;
    return render(0.35, [&](double t, int) {
        low += (70.0 + 90.0 * std::exp(-t / 0.02)) / kRate;
        double clunk = std::sin(2.0 * kPi * low) * std::exp(-t / 0.06);
        double metal = 0.25 * std::sin(2.0 * kPi * 1230.0 * t) * std::sin(2.0 * kPi * 1710.0 * t) * std::exp(-t / 0.05);
        float rattle = bp.Step(noise.Next(), 900.f, 0.5f) * static_cast<float>(0.5 * std::exp(-t / 0.015));
        return static_cast<float>(clunk + metal + rattle) * pluckEnvelope(t, 0.35, 0.002, 1e9);
    });
}

// Two quick rising tones (B5 then E6).
Buffer coin() {
    return render(0.42, [&](double t, int) {
        double f = t < 0.07 ? 988.0 : 1319.0;
        double env = t < 0.07 ? 1.0 : std::exp(-(t - 0.07) / 0.12);
        double v = 0.6 * square(f * t) + 0.4 * std::sin(2.0 * kPi * f * t);
        return static_cast<float>(v * env) * pluckEnvelope(t, 0.42, 0.002, 1e9);
    });
}

// Rising major arpeggio ending on a ringing chord.
Buffer win() {
    Buffer out;
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) mixInto(out, i * 0.11, bell(arpeggio[i], 0.5), 0.5f);
    for (int midi : {72, 76, 79, 84}) mixInto(out, 0.5, bell(midi, 1.2), 0.3f);
    std::uint32_t seed = 77;
    for (int midi : {60, 64, 67}) mixInto(out, 0.5, pluck(midi, 1.2, ++seed), 0.3f);
    return out;
}

// Falling "wah-wah" of a muted brass-like saw, the last note wobbling.
Buffer fail() {
    const int notes[] = {67, 66, 65, 64};
    LowPass lp;
    double phase = 0.0;
    return render(1.4, [&](double t, int) {
        int index = std::min(3, static_cast<int>(t / 0.3));
        double local = t - index * 0.3;
        double length = index < 3 ? 0.28 : 0.5;
        if (local > length) return lp.Step(0.f, 800.f);
        double f = hz(notes[index] - 12);
        if (index == 3) f *= 1.0 + 0.02 * std::sin(2.0 * kPi * 6.0 * local);
        phase += f / kRate;
        double wah = 400.0 + 900.0 * std::sin(kPi * std::min(1.0, local / length));
        double env = std::min(1.0, local / 0.02) * std::min(1.0, (length - local) / 0.05);
        return lp.Step(static_cast<float>(saw(phase) * env), static_cast<float>(wah));
    });
}

// Air rushing past: band-passed noise sweeping up and back down.
Buffer whoosh() {
    Noise noise(31);
    BandPass bp;
    return render(0.5, [&](double t, int) {
        double x = t / 0.5;
        double cutoff = 400.0 + 2600.0 * std::sin(kPi * x);
        double env = std::sin(kPi * x) * std::sin(kPi * x);
        return bp.Step(noise.Next(), static_cast<float>(cutoff), 0.4f) * static_cast<float>(env);
    });
}

// An item set down in its place: a hollow wooden tock and a bright little ping.
Buffer drop() {
    double low = 0.0;
    return render(0.22, [&](double t, int) {
        low += (240.0 + 260.0 * std::exp(-t / 0.015)) / kRate;
        double tock = std::sin(2.0 * kPi * low) * std::exp(-t / 0.04);
        double ping = 0.35 * std::sin(2.0 * kPi * 1568.0 * t) * std::exp(-t / 0.06);
        return static_cast<float>(tock + ping) * pluckEnvelope(t, 0.22, 0.002, 1e9);
    });
}

// The wrong place: two low buzzing blips, the second lower.
Buffer wrong() {
    LowPass lp;
    return render(0.36, [&](double t, int) {
        bool first = t < 0.14, second = t >= 0.18 && t < 0.34;
        if (!first && !second) return lp.Step(0.f, 1200.f);
        double local = first ? t : t - 0.18, length = first ? 0.14 : 0.16;
        double f = first ? 220.0 : 175.0;
        double env = std::min(1.0, local / 0.008) * std::min(1.0, (length - local) / 0.02);
        return lp.Step(static_cast<float>((0.6 * square(f * t) + 0.4 * saw(f * 1.5 * t)) * env), 1200.f);
    });
}

// Cardboard flaps folding shut: two soft thumps and a brush of noise.
Buffer boxClose() {
    Noise noise(17);
    BandPass bp;
    return render(0.4, [&](double t, int) {
        double a = std::sin(2.0 * kPi * 130.0 * t) * std::exp(-t / 0.05);
        double local = t - 0.14;
        double b = local > 0.0 ? std::sin(2.0 * kPi * 110.0 * local) * std::exp(-local / 0.06) : 0.0;
        float brush = bp.Step(noise.Next(), 1500.f, 0.6f) * static_cast<float>(0.6 * std::exp(-t / 0.03));
        return static_cast<float>(a + b + brush) * pluckEnvelope(t, 0.4, 0.002, 1e9);
    });
}

// A truck pulling away: an engine hum rising in pitch and fading into the distance.
Buffer truck() {
    LowPass lp;
    Noise noise(23);
    double phase = 0.0;
    return render(1.2, [&](double t, int) {
        double f = 55.0 + 45.0 * t;
        phase += f / kRate;
        double v = 0.7 * saw(phase) + 0.3 * square(phase * 0.5) + 0.15 * noise.Next();
        double env = std::min(1.0, t / 0.08) * std::exp(-std::max(0.0, t - 0.5) / 0.35);
        return lp.Step(static_cast<float>(v * env), 700.f);
    });
}

// Everyone in one outfit: a quick sparkle of three high bells.
Buffer match() {
    Buffer out;
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) mixInto(out, i * 0.07, bell(notes[i], 0.45), 0.5f);
    return out;
}

// --- output -------------------------------------------------------------------------------------

// Effects start from silence and end in it, whatever their last filter still held.
void fadeEdges(Buffer& b) {
    const std::size_t n = std::min<std::size_t>(b.size() / 2, static_cast<std::size_t>(samples(0.004)));
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// Scales to a peak of `peak` so nothing clips and every sound sits at a similar level.
void normalise(Buffer& b, float peak) {
    float max = 0.f;
    for (float s : b) max = std::max(max, std::abs(s));
    if (max <= 0.f) return;
    for (float& s : b) s *= peak / max;
}

void putLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
}

bool writeWav(const std::filesystem::path& file, const Buffer& b) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, kRate, 4);
    putLE(out, kRate * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    for (float s : b) {
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        putLE(out, static_cast<std::uint16_t>(v), 2);
    }
    return static_cast<bool>(out);
}

// Vorbis quality (-0.1 to 1): 0.3 keeps the 22 kHz mono soundtrack clean at about 40 kbit/s.
constexpr float kVorbisQuality = 0.3f;
// A fixed stream serial number so every run writes the same bytes.
constexpr int kOggSerial = 0x5417;

bool writePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    return static_cast<bool>(out);
}

// Mono Ogg Vorbis; the last page's granule position trims the decode to exactly b.size() samples.
bool writeOgg(const std::filesystem::path& file, const Buffer& b) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, kVorbisQuality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "tt_soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    ogg_packet id, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // The headers end their own page, as decoders expect.
    bool ok = writePages(out, stream, true);

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool ended = false;
    while (ok && !ended) {
        const std::size_t count = std::min(kChunk, b.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(b[at + i], -1.f, 1.f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && writePages(out, stream, false);
                if (packet.e_o_s) ended = true;
            }
        }
    }
    ok = ok && writePages(out, stream, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Sound {
        const char* name;
        Buffer (*make)();
        float peak;
    };
    const Sound sounds[] = {
        // The soundtrack is mastered well under the effects, so every effect is heard over it.
        {"soundtrack", soundtrack, 0.32f}, {"click", click, 0.6f},   {"pop", pop, 0.75f},
        {"sit", sit, 0.8f},               {"honk", honk, 0.7f},     {"explosion", explosion, 0.85f},
        {"carplacing", carPlacing, 0.8f}, {"coin", coin, 0.6f},     {"win", win, 0.75f},
        {"fail", fail, 0.75f},            {"whoosh", whoosh, 0.55f},  {"drop", drop, 0.7f},
        {"wrong", wrong, 0.65f},          {"boxclose", boxClose, 0.75f}, {"truck", truck, 0.7f},
        {"match", match, 0.65f},
    };
    int failures = 0;
    for (const Sound& s : sounds) {
        Buffer b = s.make();
        // The soundtrack loops, so its edges must stay as they are.
        if (std::string(s.name) != "soundtrack") fadeEdges(b);
        normalise(b, s.peak);
        // The soundtrack is long and streamed, so it ships compressed; effects stay instant WAVs.
        const bool ogg = std::string(s.name) == "soundtrack";
        auto file = dir / (std::string(s.name) + (ogg ? ".ogg" : ".wav"));
        if (!(ogg ? writeOgg(file, b) : writeWav(file, b))) {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-12s %6.2f s\n", s.name, static_cast<double>(b.size()) / kRate);
    }
    return failures ? 1 : 0;
}
