// Compares the resamplers a resampling group could use, side by side in one run: what each
// costs for a busy engine's worth of groups, and how clean its transposition is. Prints figures,
// asserts nothing.

#include "ToneAnalysis.h"
#include "ToolArguments.h"
#include "engine/DRBandLimitedResampler.h"
#include "engine/DRResamplerKernels.h"
#include "engine/DRResamplerManager.h"

#include <soxr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numGroups = 40;
// The highest ratio shareOfOneCore makes: 24 semitones up is 2^2 = 4. BandLimitedGroups prepares
// its groups for it, so a wider spread of ratios needs a higher limit here.
constexpr double maximumRatio = 4.0;

// A group's voices as the resampler sees them: noise from a table, about as cheap as a source gets.
class NoiseSource : public juce::AudioSource
{
public:
    // The seed fixes the table, so every candidate gets the same noise for the same group. Values
    // lie in [-0.5, 0.5).
    explicit NoiseSource (int seed)
    {
        juce::Random random (seed);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < table.getNumSamples(); ++i)
                table.setSample (channel, i, random.nextFloat() - 0.5f);
    }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        // Copies in pieces that stop at the table's end. With position at 65400 of 65536 frames, a
        // request for 512 takes 136 frames, wraps to 0 and takes the other 376.
        for (int done = 0; done < info.numSamples;)
        {
            const int count = std::min (info.numSamples - done, table.getNumSamples() - position);
            for (int channel = 0; channel < 2; ++channel)
                info.buffer->copyFrom (channel, info.startSample + done, table, channel, position, count);
            position = (position + count) % table.getNumSamples();
            done += count;
        }
    }

private:
    juce::AudioBuffer<float> table { 2, 1 << 16 };
    int position = 0;
};

// One group's resampler, whatever it is made of, pulling from a stereo source.
class Candidate
{
public:
    virtual ~Candidate() = default;
    // Fills the first numSamples frames of out. Filter state and read position carry over between
    // calls, so one candidate must be given the same source throughout for its blocks to join up.
    virtual void render (juce::AudioSource& source, juce::AudioBuffer<float>& out, int numSamples) = 0;
};

// All the groups of a block together, for candidates that share work between groups.
class Bank
{
public:
    virtual ~Bank() = default;
    // Overwrites out with the sum of all groups. sources[g] belongs to the g-th ratio the bank was
    // made with, so both lists must have the same order and length.
    virtual void render (std::vector<std::unique_ptr<NoiseSource>>& sources, juce::AudioBuffer<float>& out) = 0;
};

// ResamplingAudioSource is tied to one input when it is constructed, while render gets its source
// with each call. Forward stands between them and passes each pull on to the current target.
class FrameworkResampler : public Candidate
{
public:
    explicit FrameworkResampler (double ratio)
    {
        // The ratio comes first because prepareToPlay sizes the resampler's input buffer from it.
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (blockSize, sampleRate);
    }

    void render (juce::AudioSource& source, juce::AudioBuffer<float>& out, int numSamples) override
    {
        forward.target = &source;
        resampler.getNextAudioBlock ({ &out, 0, numSamples });
    }

private:
    struct Forward : juce::AudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { target->getNextAudioBlock (info); }
        // Not owned. render sets it before it pulls, and it is null until then.
        juce::AudioSource* target = nullptr;
    };

    // Must be declared before resampler, which takes its address on construction and is destroyed
    // first. The false below tells the resampler not to delete it.
    Forward forward;
    juce::ResamplingAudioSource resampler { &forward, false, 2 };
};

class BandLimited : public Candidate
{
public:
    explicit BandLimited (double ratio) : resampler (ratio, blockSize) {}

    void render (juce::AudioSource& source, juce::AudioBuffer<float>& out, int numSamples) override
    {
        resampler.process (source, out, 0, numSamples);
    }

private:
    toneAnalysis::LoneGroupResampler resampler;
};

// The groups as the engine renders them: those an octave or more down at half the rate into
// one sum that a single interpolator brings up, the others down to an octave straight into the
// output, those pitching up at twice the rate into one sum that a single decimator brings down.
class BandLimitedGroups : public Bank
{
public:
    // The ratios are fixed for the bank's lifetime. groups and atHalfRate are filled in step, so
    // index g means the same group in both.
    explicit BandLimitedGroups (const std::vector<double>& ratios)
    {
        for (const double ratio : ratios)
        {
            const bool halfRate = DRResamplerManager::rendersAtHalfRate ((float) ratio);
            groups.push_back (std::make_unique<DRBandLimitedResampler>());
            groups.back()->prepare (blockSize, maximumRatio);
            // A half-rate group makes half as many output samples, so each must step twice as far
            // through the source: a ratio of 0.25 becomes 0.5 here.
            groups.back()->setRatio (halfRate ? 2.0 * ratio : ratio);
            atHalfRate.push_back (halfRate);
        }
        // The decimator is sized by the samples it puts out, the interpolator by those it takes
        // in. The lengths passed to process in render follow the same convention.
        decimator.prepare (blockSize);
        interpolator.prepare (blockSize / 2);
    }

    void render (std::vector<std::unique_ptr<NoiseSource>>& sources, juce::AudioBuffer<float>& out) override
    {
        // Groups add to these three buffers, so what the last block left in them has to go first.
        out.clear();
        oversampledSum.clear();
        halfRateSum.clear();
        for (size_t g = 0; g < groups.size(); ++g)
        {
            auto& group = *groups[g];
            const int length = atHalfRate[g] ? blockSize / 2 : blockSize;
            // Chooses the buffer by the rate the group renders at. A half-rate group makes 256
            // frames for a block of 512, and an oversampling group's sum has room for 1024.
            auto& sum = atHalfRate[g] ? halfRateSum : group.getOversampling() == 1 ? out : oversampledSum;
            // An exact comparison is enough: a half-rate group at 0.5 was set to 2.0 * 0.5, which
            // is exactly 1.
            if (group.getRatio() == 1.0)
            {
                // Ratio 1 passes through: its source writes the output itself.
                group.process (*sources[g], scratch, 0, length);
                // NoiseSource overwrites the buffer it is given, so the group goes through
                // scratch. Written straight into the sum, it would wipe out the groups added
                // before it.
                for (int channel = 0; channel < 2; ++channel)
                    sum.addFrom (channel, 0, scratch, channel, 0, length);
                continue;
            }
            group.process (*sources[g], sum, 0, length, true);
        }
        // out already holds the groups that render straight into it, so the decimated sum goes to
        // scratch and is added from there. The same scratch then serves the interpolator, so this
        // addition must be finished before that call. Both filters run on every block, even when
        // their sum is silent, which keeps their history continuous.
        decimator.process (oversampledSum.getArrayOfReadPointers(), scratch.getArrayOfWritePointers(), blockSize);
        for (int channel = 0; channel < 2; ++channel)
            out.addFrom (channel, 0, scratch, channel, 0, blockSize);
        interpolator.process (halfRateSum.getArrayOfReadPointers(), scratch.getArrayOfWritePointers(), blockSize / 2);
        for (int channel = 0; channel < 2; ++channel)
            out.addFrom (channel, 0, scratch, channel, 0, blockSize);
    }

private:
    std::vector<std::unique_ptr<DRBandLimitedResampler>> groups;
    std::vector<bool> atHalfRate;
    DRHalfBandDecimator decimator;
    DRHalfBandInterpolator interpolator;
    juce::AudioBuffer<float> scratch { 2, 2 * blockSize }, oversampledSum { 2, 2 * blockSize },
        halfRateSum { 2, blockSize / 2 };
};

// libsoxr through its pull interface: it asks for input when it needs it. Its input function
// and its output are interleaved frames: with split channels Debian's libsoxr 0.1.3 crashes in
// soxr_output. The (de)interleaving is part of what a group would pay for it.
class Soxr : public Candidate
{
public:
    // soxr takes an input and an output rate, so ratio against 1.0 means ratio input frames for
    // each output frame, as with the other candidates.
    Soxr (double ratio, unsigned long quality)
    {
        const auto io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const auto q = soxr_quality_spec (quality, 0);
        soxr_error_t error = nullptr;
        resampler = soxr_create (ratio, 1.0, 2, &error, &io, &q, nullptr);
        // The library keeps this pointer for its callbacks, so the object must stay at one
        // address. The factories hand it out in a unique_ptr, which leaves it in place.
        soxr_set_input_fn (resampler, &Soxr::pull, this, (size_t) input.getNumSamples());
    }

    ~Soxr() override { soxr_delete (resampler); }

    void render (juce::AudioSource& source, juce::AudioBuffer<float>& out, int numSamples) override
    {
        current = &source;
        // soxr_output may return fewer frames than asked for, so the loop goes on until the block
        // is full. A single request is capped at the 4096 frames that produced can hold.
        for (int done = 0; done < numSamples;)
        {
            const int wanted = std::min (numSamples - done, input.getNumSamples());
            const auto made = (int) soxr_output (resampler, produced.data(), (size_t) wanted);
            if (made == 0)
            {
                // No output means no progress, so the rest of the block is silenced and the loop
                // ends instead of spinning.
                out.clear (done, numSamples - done);
                break;
            }
            float* left = out.getWritePointer (0, done);
            float* right = out.getWritePointer (1, done);
            for (int i = 0; i < made; ++i)
            {
                left[i] = produced[(size_t) (2 * i)];
                right[i] = produced[(size_t) (2 * i + 1)];
            }
            done += made;
        }
    }

private:
    // Runs inside soxr_output, on the source that render has just stored in current. It may
    // deliver less than requested, at most 4096 frames, and soxr calls again if it needs more. The
    // data handed back lives in a member because soxr reads it after this function has returned.
    static size_t pull (void* state, soxr_in_t* data, size_t requested)
    {
        auto& self = *static_cast<Soxr*> (state);
        const int count = (int) std::min (requested, (size_t) self.input.getNumSamples());
        self.current->getNextAudioBlock ({ &self.input, 0, count });
        const float* left = self.input.getReadPointer (0);
        const float* right = self.input.getReadPointer (1);
        for (int i = 0; i < count; ++i)
        {
            self.interleaved[(size_t) (2 * i)] = left[i];
            self.interleaved[(size_t) (2 * i + 1)] = right[i];
        }
        *data = self.interleaved.data();
        return (size_t) count;
    }

    soxr_t resampler = nullptr;
    // Not owned, and set at the start of each render.
    juce::AudioSource* current = nullptr;
    juce::AudioBuffer<float> input { 2, 4096 };
    // Two floats per frame for the 4096 frames of input. This size, that of produced and that of
    // input must change together.
    std::vector<float> interleaved = std::vector<float> (2 * 4096);
    std::vector<float> produced = std::vector<float> (2 * 4096);
};

struct CandidateKind
{
    std::string name;
    // Makes a candidate for one ratio, in input samples per output sample, so values above 1 pitch
    // up. The quality and latency measurements use this one even where makeBank exists.
    std::function<std::unique_ptr<Candidate> (double)> make;
    // Optional: how the candidate renders many groups at once, when it shares work between them.
    std::function<std::unique_ptr<Bank> (const std::vector<double>&)> makeBank = {};
};

// The order here is the order of the table's rows, and the names are what the CANDIDATE argument
// is matched against.
std::vector<CandidateKind> candidates()
{
    return {
        { "framework ResamplingAudioSource", [] (double r) { return std::make_unique<FrameworkResampler> (r); } },
        { "polyphase kernels (Drissel)", [] (double r) { return std::make_unique<BandLimited> (r); },
          [] (const std::vector<double>& ratios) { return std::make_unique<BandLimitedGroups> (ratios); } },
        { "libsoxr quick", [] (double r) { return std::make_unique<Soxr> (r, SOXR_QQ); } },
        { "libsoxr low", [] (double r) { return std::make_unique<Soxr> (r, SOXR_LQ); } },
        { "libsoxr medium", [] (double r) { return std::make_unique<Soxr> (r, SOXR_MQ); } },
        { "libsoxr high", [] (double r) { return std::make_unique<Soxr> (r, SOXR_HQ); } },
    };
}

// CPU time of the calling thread alone, so waiting and other processes do not count. Work that a
// candidate moved to another thread would be missed.
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Forty groups at ratios spread over the chromatic steps of four octaves, 512-sample blocks.
double shareOfOneCore (const CandidateKind& kind, double seconds)
{
    std::vector<double> ratios;
    std::vector<std::unique_ptr<NoiseSource>> sources;
    for (int g = 0; g < numGroups; ++g)
    {
        // Gives steps from -24 to 24: g = 0 gives -24 (ratio 0.25), g = 10 gives 50 % 49 - 24 =
        // -23, and g = 39 gives 24 (ratio 4). As 5 and 49 share no factor, the forty steps all
        // differ. Step 0 would need g = 44, so no group has ratio 1.
        const int step = (g * 5) % 49 - 24;
        ratios.push_back (std::pow (2.0, step / 12.0));
        sources.push_back (std::make_unique<NoiseSource> (g + 1));
    }

    std::vector<std::unique_ptr<Candidate>> groups;
    std::unique_ptr<Bank> bank;
    // A bank replaces the separate candidates, so its cost includes what the groups share.
    if (kind.makeBank)
        bank = kind.makeBank (ratios);
    else
        for (const double ratio : ratios)
            groups.push_back (kind.make (ratio));

    juce::AudioBuffer<float> out (2, blockSize);
    // Whole blocks only: 4 s at 48000 Hz make 375 blocks of 512.
    const int blocks = (int) (seconds * sampleRate / blockSize);
    const auto renderBlock = [&]
    {
        if (bank != nullptr)
            bank->render (sources, out);
        else
            for (int g = 0; g < numGroups; ++g)
                groups[(size_t) g]->render (*sources[(size_t) g], out, blockSize);
    };

    renderBlock(); // warm up

    const double start = threadSeconds();
    for (int b = 0; b < blocks; ++b)
        renderBlock();
    const double used = threadSeconds() - start;

    // Divides by the audio really rendered, after rounding to whole blocks, not by the seconds
    // asked for. 0.2 s of CPU for 4 s of audio gives 5 percent.
    return 100.0 * used / ((double) blocks * blockSize / sampleRate);
}

// Returns fftSize samples of the left channel once the resampler has settled. The frequency is in
// cycles per input sample, so the tone comes out at frequency * ratio cycles per output sample.
std::vector<float> resampleSine (const CandidateKind& kind, double ratio, double frequency)
{
    constexpr int settle = 2048;
    toneAnalysis::SineSource source (frequency);
    auto resampler = kind.make (ratio);
    juce::AudioBuffer<float> out (2, blockSize);
    std::vector<float> result;

    while ((int) result.size() < settle + toneAnalysis::fftSize)
    {
        resampler->render (source, out, blockSize);
        result.insert (result.end(), out.getReadPointer (0), out.getReadPointer (0) + blockSize);
    }

    // Drops the first 2048 samples, where the filters are still filling, and whatever the last
    // whole block rendered beyond the window.
    return { result.begin() + settle, result.begin() + settle + toneAnalysis::fftSize };
}

struct Quality
{
    // The levels start at -300 dB so that any real measurement replaces them under max.
    // worstOutOfBandDb keeps that value for ratios up to 1, where it is not measured.
    double worstFoldDb = -300.0;     // strongest image or alias of an in-band tone, relative to it
    double worstOutOfBandDb = -300.0; // strongest output from input above the band (ratios > 1)
    double worstPassBandDb = 0.0;    // largest deviation of an in-band tone's level
};

Quality measureQuality (const CandidateKind& kind, double ratio)
{
    using namespace toneAnalysis;
    Quality q;
    // Pitching up moves tones towards the output's Nyquist limit, so the input band shrinks by the
    // ratio. At ratio 4 the highest tone goes in at 0.45 / 4 = 0.1125 and comes out at 0.45. At
    // ratio 0.25 it goes in at 0.45 and comes out at 0.1125.
    const double scale = std::max (1.0, ratio);

    for (const double share : { 0.1, 0.4, 0.7, 0.9, 1.0 })
    {
        const double input = share * 0.45 / scale;
        const auto out = resampleSine (kind, ratio, input);
        // A difference of decibels, so the result is relative to the wanted tone and does not
        // depend on the resampler's gain.
        q.worstFoldDb = std::max (q.worstFoldDb, decibels (strongestOtherAmplitude (out, input * ratio)) - decibels (amplitudeAt (out, input * ratio)));
    }

    for (const double share : { 0.02, 0.25, 0.5, 0.75, 0.9, 1.0 })
    {
        const double input = share * 0.4 / scale;
        const double level = decibels (amplitudeAt (resampleSine (kind, ratio, input), input * ratio));
        // Compares magnitudes but keeps the sign, so the table shows whether the worst level is a
        // loss or a boost.
        if (std::abs (level) > std::abs (q.worstPassBandDb))
            q.worstPassBandDb = level;
    }

    // These tones would land above 0.5, the output's Nyquist limit, so whatever comes out is an
    // alias. The inner test skips tones the input itself cannot carry: at ratio 1.498, 0.6 goes in
    // at 0.40, while 0.75 would need 0.5007. The expected frequency of -1 matches no tone, as none
    // is wanted here.
    if (ratio > 1.0)
        for (const double atOutput : { 0.55, 0.6, 0.75, 0.9, 1.1, 1.4, 1.9 })
            if (atOutput / ratio < 0.5)
                q.worstOutOfBandDb = std::max (q.worstOutOfBandDb, decibels (strongestOtherAmplitude (resampleSine (kind, ratio, atOutput / ratio), -1.0)));

    return q;
}

// A latency to the whole sample; a fraction of a sample early reads 0, not "-0".
double wholeSamples (double latency) { return std::round (latency) + 0.0; }

// Where an impulse comes out, against where an ideal resampler would put it.
double latencyInOutputSamples (const CandidateKind& kind, double ratio)
{
    // One sample of 1 at input position 4000, silence elsewhere. position counts across calls, so
    // the impulse falls in the right place however the resampler splits its pulls.
    struct Impulse : juce::AudioSource
    {
        void prepareToPlay (int, double) override {}
        void releaseResources() override {}
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
        {
            info.clearActiveBufferRegion();
            for (int i = 0; i < info.numSamples; ++i, ++position)
                if (position == at)
                    for (int channel = 0; channel < 2; ++channel)
                        info.buffer->setSample (channel, info.startSample + i, 1.0f);
        }
        int position = 0, at = 4000;
    } impulse;

    auto resampler = kind.make (ratio);
    juce::AudioBuffer<float> out (2, blockSize);
    int peakAt = 0, index = 0;
    float peak = 0.0f;
    // 40 blocks are 20480 output samples. At ratio 0.25, the lowest one asked for, the impulse is
    // due at 4000 / 0.25 = 16000, which leaves room for the delay.
    for (int b = 0; b < 40; ++b)
    {
        resampler->render (impulse, out, blockSize);
        // Only a strictly larger value moves the peak, so the first of equal ones counts.
        for (int i = 0; i < blockSize; ++i, ++index)
            if (std::abs (out.getSample (0, i)) > peak)
            {
                peak = std::abs (out.getSample (0, i));
                peakAt = index;
            }
    }
    // Positive when the output is late. The peak is a whole sample but the ideal place need not
    // be: 4000 / 1.498 is about 2670.2.
    return peakAt - impulse.at / ratio;
}

// The candidate names in this text are written by hand and have to follow candidates().
const toolargs::Program program {
    "drissel-resampler-bench",
    "usage: drissel-resampler-bench [SECONDS [CANDIDATE [cost]]]\n"
    "Measures the resamplers a resampling group could use, side by side: the cost of 40 stereo\n"
    "groups at ratios over +-2 octaves, and how clean each transposes.\n"
    "  SECONDS    audio per candidate for the cost, above 0 up to 600 (default 4)\n"
    "  CANDIDATE  measure only the candidates whose name contains this text, in any letter case:\n"
    "             framework, drissel, soxr, libsoxr quick, libsoxr low, libsoxr medium, libsoxr high\n"
    "  cost       the cost alone, without the quality measurements (for profiling)\n"
};

// Without a CANDIDATE argument the part is empty, which every name contains, so compare then
// measures them all.
bool containsIgnoringCase (const std::string& text, const std::string& part)
{
    return juce::String (text).containsIgnoreCase (juce::String (part));
}

struct Choices
{
    double seconds = 4.0;
    std::string only;
    bool costOnly = false;
};

// The arguments are positional, so \"cost\" can only be given after SECONDS and CANDIDATE.
Choices readArguments (toolargs::ArgumentList& arguments)
{
    Choices choices;
    if (arguments.size() > 3)
        throw toolargs::BadArguments ("takes at most three arguments: SECONDS, CANDIDATE and \"cost\"");

    if (! arguments.atEnd())
        choices.seconds = toolargs::numberFrom (arguments.next(), "SECONDS", 0.001, 600.0);

    if (! arguments.atEnd())
    {
        choices.only = arguments.next();
        juce::StringArray names;
        bool matched = false;
        // Checks the name before anything is measured, and collects all the names so that the
        // error can list them.
        for (const auto& kind : candidates())
        {
            names.add (juce::String (kind.name).quoted());
            matched = matched || containsIgnoringCase (kind.name, choices.only);
        }
        if (! matched)
            throw toolargs::BadArguments ("no candidate's name contains \"" + choices.only + "\"; the candidates are "
                                          + names.joinIntoString (", ").toStdString());
    }

    if (! arguments.atEnd())
    {
        const auto word = arguments.next();
        if (! juce::String (word).equalsIgnoreCase ("cost"))
            throw toolargs::BadArguments ("the third argument can only be \"cost\", not \"" + word + "\"");
        choices.costOnly = true;
    }
    return choices;
}

int compare (const Choices& choices)
{
    const double seconds = choices.seconds;
    const std::string& only = choices.only;
    const bool costOnly = choices.costOnly;
    const auto ratios = toneAnalysis::groupRatios();

    std::printf ("Resampler comparison: %d stereo groups at ratios over +-2 octaves, %d-sample blocks at %.0f Hz\n",
                 numGroups, blockSize, sampleRate);
    std::printf ("Quality over ratios 0.25 .. 4: worst image/alias of an in-band tone (up to 0.45 fs / max(1, r)),\n"
                 "worst output from input above the band (r > 1, absolute), worst pass-band level (to 0.4 fs / max(1, r))\n\n");
    std::printf ("%-34s %9s %12s %12s %11s %16s\n", "candidate", "cost %", "fold dB", "above dB", "pass dB", "latency (r=0.25/1.5/4)");

    for (const auto& kind : candidates())
    {
        if (! containsIgnoringCase (kind.name, only))
            continue;

        const double cost = shareOfOneCore (kind, seconds);
        if (costOnly)
        {
            std::printf ("%-34s %9.2f\n", kind.name.c_str(), cost);
            continue;
        }

        Quality worst;
        for (const double ratio : ratios)
        {
            const auto q = measureQuality (kind, ratio);
            worst.worstFoldDb = std::max (worst.worstFoldDb, q.worstFoldDb);
            worst.worstOutOfBandDb = std::max (worst.worstOutOfBandDb, q.worstOutOfBandDb);
            if (std::abs (q.worstPassBandDb) > std::abs (worst.worstPassBandDb))
                worst.worstPassBandDb = q.worstPassBandDb;
        }

        std::printf ("%-34s %9.2f %12.1f %12.1f %11.2f %7.0f/%.0f/%.0f\n", kind.name.c_str(), cost, worst.worstFoldDb,
                     worst.worstOutOfBandDb, worst.worstPassBandDb, wholeSamples (latencyInOutputSamples (kind, 0.25)),
                     wholeSamples (latencyInOutputSamples (kind, 1.498)), wholeSamples (latencyInOutputSamples (kind, 4.0)));
        std::fflush (stdout);
    }

    std::printf ("\nDrissel's kernels: %zu KB for all ratios, shared by every instance\n",
                 DRResamplerKernels::get().getSizeInBytes() / 1024);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // readArguments runs inside the callback, so the BadArguments it throws passes through
    // toolargs::run.
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        return compare (readArguments (arguments));
    });
}
