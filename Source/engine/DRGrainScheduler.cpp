// The engine's scheduling pass: once per scheduling period, before any audio of the period is
// rendered, decides which grains play, where in the capture they loop and at which ratio.
#include "engine/DRGrainEngine.h"
#include "engine/DRPitchTables.h"

#include <cmath>

namespace
{
// A grain's loop is drawn between these shares of the "Size" length, so that grains started in
// the same pass drift apart rather than repeat in step; a grain whose length falls outside the
// band after a change of "Size" is released, one a pass. Floats widened to double, which keeps every
// length what it always was, to the sample.
constexpr float shortestLoopShare = 0.9f;
constexpr float longestLoopShare = 1.1f;
} // namespace

// One consistent reading of the set-points for the whole pass, whatever other threads write
// in the meantime. Indices are limited to their tables so that no value can read out of bounds.
struct DRGrainEngine::SchedulerSettings
{
    explicit SchedulerSettings (const DRGrainEngine& engine)
        : grainCount (juce::jlimit (0, maxGrains, engine.grainCount.load())),
          shape (engine.shape.load()),
          direction (engine.reverse.load() ? -1 : 1),
          pitchMode (juce::jlimit (0, (int) DRPitchTables::numModes - 1, engine.pitchMode.load())),
          pitch (engine.pitch.load()),
          pitchDirection (engine.pitchDirection.load())
    {
        const double samples = (double) engine.grainSizeMs.load() * engine.sampleRate / 1000.0;
        minLength = juce::jmax (1, juce::roundToInt (samples * (double) shortestLoopShare));
        maxLength = juce::jmax (minLength, juce::roundToInt (juce::jmin (engine.sampleRate, samples * (double) longestLoopShare)));
        randomQuota = juce::roundToInt ((float) grainCount * engine.pitchRandom.load());
    }

    int grainCount;
    DRWindowShape shape;
    int direction;
    int pitchMode;
    float pitch;
    DRPitchDirection pitchDirection;
    int minLength = 1, maxLength = 1;
    int randomQuota = 0;
};

namespace
{
// Uniform in [start, end); start when the range is empty.
int drawBetween (juce::Random& random, int start, int end)
{
    return end > start ? start + random.nextInt (end - start) : start;
}

int wrapInto (int value, int length)
{
    value %= length;
    return value < 0 ? value + length : value;
}

constexpr int densityBins = 64;

// Weight a grain adds to the bin d bins after its own (d taken round the ring of bins):
// (1 - c / 32)^4 with c the circular distance, 0 to 32. Kept twice over, so that a grain's
// weights for every bin are one contiguous run starting at densityBins minus its bin.
struct DensityWeights
{
    DensityWeights()
    {
        for (int d = 0; d < 2 * densityBins; ++d)
        {
            const int offset = d % densityBins;
            const int c = juce::jmin (offset, densityBins - offset);
            const float x = 1.0f - (float) c / 32.0f;
            weights[(size_t) d] = x * x * x * x;
        }
    }

    std::array<float, 2 * densityBins> weights {};
};

const DensityWeights densityWeights;
} // namespace

float DRGrainEngine::pitchRatio (const SchedulerSettings& settings) const
{
    const auto& row = DRPitchTables::get().ratios[(size_t) settings.pitchMode];
    return row[(size_t) DRPitchTables::stepIndex (settings.pitchMode, settings.pitch)];
}

float DRGrainEngine::randomRatio (const SchedulerSettings& settings)
{
    return DRPitchTables::pickRandomRatio (settings.pitchMode, settings.pitchDirection, random);
}

void DRGrainEngine::releaseVoice (size_t index)
{
    auto& voice = *activeVoices[index];

    if (voice.hasRandomPitch())
        --randomPitchCount;

    voice.release();

    // The voice stays in its group so that its tail is heard through the group's resampler.
    releasingVoices.push_back (std::move (activeVoices[index]));
    activeVoices.erase (activeVoices.begin() + (std::ptrdiff_t) index);
}

void DRGrainEngine::updateGrains (int numSamples)
{
    const SchedulerSettings settings (*this);

    // Voices whose tail has played out leave their group and return to the pool.
    for (size_t i = 0; i < releasingVoices.size();)
    {
        auto& voice = *releasingVoices[i];
        if (voice.tailHasPlayedOut())
        {
            resamplerManager.removeVoice (&voice);
            freeVoices.push_back (std::move (releasingVoices[i]));
            releasingVoices.erase (releasingVoices.begin() + (std::ptrdiff_t) i);
        }
        else
        {
            ++i;
        }
    }

    // Mute grains the writer is about to overrun; retire at most one grain per pass whose
    // length no longer fits the current "Size", so a big change sweeps through gently.
    bool releasedForSize = false;
    for (size_t i = 0; i < activeVoices.size();)
    {
        auto& voice = *activeVoices[i];
        voice.setNextPass (settings.shape, settings.direction);

        if (voice.nearsWriteHead (numSamples))
        {
            voice.setGateOpen (false);
        }
        else if (! releasedForSize &&
                 (voice.loopLength() < settings.minLength || voice.loopLength() > settings.maxLength))
        {
            releaseVoice (i);
            releasedForSize = true;
            continue;
        }
        else
        {
            voice.setGateOpen (true);
        }
        ++i;
    }

    // Renew one grain about every sampleRate / grainCount samples, so each lives about a second.
    const bool renewalDue = settings.grainCount > 0 && (double) renewalCounter > sampleRate / settings.grainCount;
    if (! activeVoices.empty() && renewalDue)
    {
        const auto index = (size_t) random.nextInt ((int) activeVoices.size());
        if (! activeVoices[index]->gateIsMoving())
        {
            releaseVoice (index);
            renewalCounter = 0;
        }
    }
    else
    {
        renewalCounter += numSamples;
    }

    // Trim to "Grain Count", a few grains per pass like the starts below: dozens of tails
    // released together end together, and their fades' last corners add up to a click.
    for (int released = 0; released < maxStartsPerPass && (int) activeVoices.size() > settings.grainCount; ++released)
        releaseVoice ((size_t) random.nextInt ((int) activeVoices.size()));

    // Groups that lost their last voice above go back to the pool before new grains start, so
    // that a grain with a new ratio finds a free group in the fixed pool.
    resamplerManager.releaseEmptyMixers();

    // Fill up to "Grain Count". Grains started in one pass begin their fades at the same
    // sample, and the corners of dozens of fades at once add up to a click; so once audio
    // plays, a few grains start per pass. The first pass after prepare, or after a program
    // change has silenced the wet signal, fills at once.
    const int maxStarts = firstPass ? settings.grainCount : maxStartsPerPass;
    firstPass = false;
    for (int started = 0; started < maxStarts && ! freeVoices.empty() && (int) activeVoices.size() < settings.grainCount; ++started)
        startVoice (settings, numSamples);

    // Move the share of random-pitch grains one grain per pass towards "Pitch Rand",
    // and give every grain the ratio it should take at its next loop boundary.
    balanceRandomPitches (settings);

    const float pitchStep = pitchRatio (settings);
    for (auto& voice : activeVoices)
        voice->setTargetRatio (voice->hasRandomPitch() ? randomRatio (settings) : pitchStep);

    // Grains whose loop has come round since the last pass now take their new ratio, and the
    // gate their new reach calls for, and move to the resampling group that plays it.
    regroupWaitingVoices (numSamples);
}

void DRGrainEngine::balanceRandomPitches (const SchedulerSettings& settings)
{
    if (randomPitchCount < settings.randomQuota)
    {
        for (auto& voice : activeVoices)
        {
            if (! voice->hasRandomPitch())
            {
                voice->setTargetRatio (randomRatio (settings));
                voice->setRandomPitch (true);
                ++randomPitchCount;
                break;
            }
        }
    }

    if (randomPitchCount > settings.randomQuota)
    {
        for (auto& voice : activeVoices)
        {
            if (voice->hasRandomPitch())
            {
                voice->setTargetRatio (pitchRatio (settings));
                voice->setRandomPitch (false);
                --randomPitchCount;
                break;
            }
        }
    }
}

void DRGrainEngine::regroupWaitingVoices (int numSamples)
{
    for (size_t i = 0; i < activeVoices.size();)
    {
        auto& voice = *activeVoices[i];
        if (voice.waitsForNewRatio())
        {
            resamplerManager.removeVoice (&voice);
            if (! resamplerManager.addVoice (&voice, voice.takeTargetRatio (numSamples)))
            {
                freeGroupless (i);
                continue;
            }
        }
        ++i;
    }
}

// A voice that finds no group is never rendered, so it would never play out a tail and would
// stay taken for good: it goes back to the pool at once. It is silent already, waiting at the
// end of a pass for its new ratio or not yet started.
void DRGrainEngine::freeGroupless (size_t index)
{
    if (activeVoices[index]->hasRandomPitch())
        --randomPitchCount;

    freeVoices.push_back (std::move (activeVoices[index]));
    activeVoices.erase (activeVoices.begin() + (std::ptrdiff_t) index);
}

int DRGrainEngine::leastCoveredCentre (int captureLength)
{
    if (activeVoices.empty())
        return random.nextInt (captureLength);

    const int binWidth = juce::jmax (1, captureLength / densityBins);
    std::array<float, densityBins> density {};

    for (const auto& voice : activeVoices)
    {
        const int mid = voice->loopStart() + voice->loopLength() / 2;
        const int bin = (mid / binWidth) % densityBins;

        const float* weights = densityWeights.weights.data() + densityBins - bin;
        for (int k = 0; k < densityBins; ++k)
            density[(size_t) k] += weights[k];
    }

    int emptiest = 0;
    for (int k = 1; k < densityBins; ++k)
        if (density[(size_t) k] < density[(size_t) emptiest])
            emptiest = k;

    return emptiest * binWidth + binWidth / 2;
}

void DRGrainEngine::startVoice (const SchedulerSettings& settings, int numSamples)
{
    const int captureLength = capture.buffer.getNumSamples();

    const int centre = leastCoveredCentre (captureLength);
    const int length = drawBetween (random, settings.minLength, settings.maxLength);
    const int spread = captureLength / juce::jmax (1, settings.grainCount);
    const int jitter = drawBetween (random, -spread, spread);
    int loopStart = wrapInto (centre + jitter - length / 2, captureLength);

    // A loop this short that holds the write head has no place far enough from the head for
    // the gate to close before the grain reads across it: every grain started there would be
    // muted at once or would play the seam between the newest and the oldest audio. Such a
    // loop is moved to end at the head, where it plays the newest audio while the head moves
    // away from it.
    if (length < shortLoopPeriods * schedulingPeriod && writeHeadInLoop (loopStart, length))
        loopStart = wrapInto (capture.writePosition - length, captureLength);

    DRPlayhead::Grain grain { loopStart, length, 0, settings.shape, settings.direction };
    if (randomPitchCount < settings.randomQuota)
    {
        grain.ratio = randomRatio (settings);
        grain.randomPitch = true;
        ++randomPitchCount;
    }
    else
    {
        grain.ratio = pitchRatio (settings);
    }
    grain.position = startPosition (loopStart, length, settings.direction > 0 && grain.ratio > 1.0f);

    activeVoices.push_back (std::move (freeVoices.back()));
    freeVoices.pop_back();
    auto& voice = *activeVoices.back();
    voice.start (grain, numSamples);
    if (! resamplerManager.addVoice (&voice, grain.ratio))
        freeGroupless (activeVoices.size() - 1);
}

// Where the write head lies in the loop, counted from the loop's own start so that a loop
// running over the end of the capture sees a head in its wrapped part; nothing when the head
// lies outside the loop.
std::optional<int> DRGrainEngine::writeHeadInLoop (int loopStart, int loopLength) const
{
    const int captureLength = capture.buffer.getNumSamples();
    const int writeHead = capture.writePosition;
    const int end = loopStart + loopLength;

    if (loopStart <= writeHead && writeHead < end)
        return writeHead;
    if (loopStart - captureLength <= writeHead && writeHead < end - captureLength)
        return writeHead + captureLength;
    return std::nullopt;
}

// Where a new grain starts reading. A grain that runs faster than the writer starts ahead of
// the write head; one that is slower or runs backwards starts behind it, so neither crosses it.
int DRGrainEngine::startPosition (int start, int length, bool forwardsFaster)
{
    const int end = start + length;

    const auto head = writeHeadInLoop (start, length);
    if (! head)
        return start + random.nextInt (length);

    // Only loops of at least shortLoopPeriods periods hold the head here: startVoice moves
    // shorter ones.
    const int lo = *head - shortLoopPeriods / 2 * schedulingPeriod;
    const int hi = *head + shortLoopPeriods / 2 * schedulingPeriod;
    const int lowEdge = juce::jmax (start, lo);
    const int highEdge = juce::jmax (hi, end);

    const bool aheadPossible = highEdge > hi;
    const bool behindPossible = lowEdge > start;

    const bool ahead = forwardsFaster ? aheadPossible : ! behindPossible;
    const int position = ahead ? drawBetween (random, hi, highEdge) : drawBetween (random, start, lowEdge);

    return start + wrapInto (position - start, length);
}
