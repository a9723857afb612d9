/*
 * Checks how DRResamplerManager sorts voices into groups by pitch ratio and mixes the groups'
 * resampled output into a grain buffer. One fixture builds a capture, a prepared manager and a
 * pool of voices; tests add and remove voices, render blocks, and read the manager's lists and the
 * voices' positions through probes. Grouping tests compare those lists, while sound tests compare
 * rendered samples with known constants or with a second render. A derived fixture swaps the
 * constant capture for noise, so that a shifted or missing sample shows. The manager must be
 * prepared before voices are added, and preparing it again empties its groups, which many loops
 * use to start afresh.
 */
#include "engine/DRCaptureBuffer.h"
#include "engine/DRPitchTables.h"
#include "engine/DRPlayhead.h"
#include "engine/DRResamplerManager.h"

#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A prepared manager with a pool of voices over a capture holding a constant (0.25 left,
// 0.5 right), each voice playing the middle of a long rectangle loop, centred.
class ResamplingGroups : public ::testing::Test
{
protected:
    // The capture is prepared before it is filled, because the fill runs over the length its
    // buffer has by then.
    ResamplingGroups()
    {
        capture.prepare (sampleRate, blockSize);
        fillCapture ([] (int) { return 1.0f; });
        manager.prepare (sampleRate, blockSize);

        // The pool must be larger than the number of groups: the full-pool test needs one voice
        // per group, one more that is refused, and voice 97 besides.
        for (int i = 0; i < 100; ++i)
        {
            voices.push_back (std::make_unique<DRPlayhead> (capture));
            voices.back()->seedRandom (i + 1);
            resetVoice (*voices.back());
        }
    }

    // valueAt is called once per channel for each sample, so a source with state, such as the
    // noise below, gives left and right different values. A source that ignores its state gives a
    // right channel twice as loud as the left.
    void fillCapture (const std::function<float (int)>& valueAt)
    {
        for (int i = 0; i < capture.buffer.getNumSamples(); ++i)
        {
            capture.buffer.setSample (0, i, 0.25f * valueAt (i));
            capture.buffer.setSample (1, i, 0.5f * valueAt (i));
        }
    }

    // Puts a voice back at a known place: a loop from 1000 to 41000 with the playhead at 2000. The
    // position is written after prepare, so the start is 2000 whatever prepare does to it. Tests
    // that replay a voice call this first, since rendering moves the position on.
    static void resetVoice (DRPlayhead& voice)
    {
        DRPlayheadProbe state (voice);
        state.loopStart = 1000;
        state.loopLength = 40000;
        voice.prepare (sampleRate);
        state.position = 2000;
    }

    // The pool keeps ownership; the manager is handed this bare pointer. Holding each voice by
    // unique_ptr keeps its address fixed while the vector grows.
    DRPlayhead* voice (int i) { return voices[(size_t) i].get(); }
    DRPlayheadProbe stateOf (int i) { return DRPlayheadProbe (*voice (i)); }

    // Searches the active groups only, so nullptr means the voice is in none of them, as after a
    // refused addVoice.
    const DRResamplerManagerProbe::Group* groupOf (const DRPlayhead* v) const
    {
        for (auto& group : groups.activeMixers)
            if (std::find (group->voices.begin(), group->voices.end(), v) != group->voices.end())
                return group.get();
        return nullptr;
    }

    // Each block is cleared first because render adds to what the buffer already holds; without
    // that, every block would also contain the one before.
    juce::AudioBuffer<float> renderBlocks (int count)
    {
        juce::AudioBuffer<float> out (2, count * blockSize), block (2, blockSize);
        for (int b = 0; b < count; ++b)
        {
            block.clear();
            manager.render (block, blockSize);
            for (int channel = 0; channel < 2; ++channel)
                out.copyFrom (channel, b * blockSize, block, channel, 0, blockSize);
        }
        return out;
    }

    // The order of these members matters: the capture comes before the voices built over it and so
    // is destroyed after them, and the manager comes before the probe that is initialised from it.
    DRCaptureBuffer capture;
    DRResamplerManager manager;
    DRResamplerManagerProbe groups { manager };
    std::vector<std::unique_ptr<DRPlayhead>> voices;
};
} // namespace

TEST_F (ResamplingGroups, VoicesWithinOneHundredthShareTheFirstMatchingGroup)
{
    struct GroupingCase
    {
        std::vector<float> ratios;       // one voice each, added in this order
        std::vector<float> groupRatios;  // the active groups afterwards, in order
        // For each voice, an index into groupRatios.
        std::vector<int> groupOfVoice;
    };

    // A voice is compared with the group's ratio, which is that of its first voice, not with the
    // other members. In the fourth case 0.995 is only 0.005 from the second voice but 0.014 from
    // the group's 1.009, so it opens a new group. In the last, 1.011 is 0.011 from 1.0 and 0.009
    // from 1.02, so it joins the second.
    const GroupingCase cases[] = {
        { { 1.0f, 1.009f }, { 1.0f }, { 0, 0 } },
        { { 1.0f, 1.009f, 1.02f }, { 1.0f, 1.02f }, { 0, 0, 1 } },
        { { 1.0f, 0.991f }, { 1.0f }, { 0, 0 } },
        { { 1.009f, 1.0f, 0.995f }, { 1.009f, 0.995f }, { 0, 0, 1 } },
        { { 1.0f, 1.02f, 1.011f }, { 1.0f, 1.02f }, { 0, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ratios.size() << " voices from " << c.ratios.front());
        manager.prepare (sampleRate, blockSize);

        for (size_t i = 0; i < c.ratios.size(); ++i)
            ASSERT_TRUE (manager.addVoice (voice ((int) i), c.ratios[i]));

        ASSERT_EQ (groups.activeMixers.size(), c.groupRatios.size());
        for (size_t g = 0; g < c.groupRatios.size(); ++g)
        {
            EXPECT_EQ (groups.activeMixers[g]->ratio, c.groupRatios[g]);
            EXPECT_DOUBLE_EQ (groups.activeMixers[g]->resampler.getRatio(), (double) c.groupRatios[g]);
        }

        for (size_t i = 0; i < c.ratios.size(); ++i)
            EXPECT_EQ (groupOf (voice ((int) i)), groups.activeMixers[(size_t) c.groupOfVoice[i]].get())
                << "voice " << i;

        // Groups only move between the two lists, so their sizes must add up to the fixed total
        // after any grouping.
        EXPECT_EQ (groups.activeMixers.size() + groups.freeMixers.size(), (size_t) DRResamplerManager::numGroups);
    }
}

// Were two steps within the grouping tolerance, the later voice would join the earlier group and
// be played at the wrong pitch; the count and the single voice per group would both show it.
TEST_F (ResamplingGroups, EveryChromaticStepGetsItsOwnGroup)
{
    const auto& chromatic = DRPitchTables::get().ratios[DRPitchTables::chromatic];
    ASSERT_EQ (chromatic.size(), 49u);

    for (size_t i = 0; i < chromatic.size(); ++i)
        ASSERT_TRUE (manager.addVoice (voice ((int) i), chromatic[i]));

    ASSERT_EQ (groups.activeMixers.size(), 49u);
    for (size_t i = 0; i < chromatic.size(); ++i)
    {
        EXPECT_EQ (groups.activeMixers[i]->ratio, chromatic[i]);
        EXPECT_EQ (groups.activeMixers[i]->voices.size(), 1u);
    }
}

TEST_F (ResamplingGroups, AFullPoolLeavesANewRatioOutUntilAGroupEmpties)
{
    // Steps of 0.02 are wider than the 0.01 tolerance, so each ratio takes a group of its own.
    // With fewer groups than the 100 voices, the ratios stay below 2.5, well clear of the 3.5
    // asked for next.
    const auto ratioOf = [] (int i) { return 0.5f + 0.02f * (float) i; };

    for (int i = 0; i < DRResamplerManager::numGroups; ++i)
        ASSERT_TRUE (manager.addVoice (voice (i), ratioOf (i))) << i;

    auto* extra = voice (DRResamplerManager::numGroups);
    EXPECT_FALSE (manager.addVoice (extra, 3.5f));
    EXPECT_EQ (groupOf (extra), nullptr);
    EXPECT_TRUE (groups.freeMixers.empty());

    // A ratio that is already sounding still finds its group.
    EXPECT_TRUE (manager.addVoice (voice (97), ratioOf (10) + 0.005f));

    // Voice 5 was alone in its group, so taking it out empties the group and makes it free for the
    // refused voice.
    manager.removeVoice (voice (5));
    EXPECT_EQ (groups.activeMixers.size(), (size_t) DRResamplerManager::numGroups - 1);

    EXPECT_TRUE (manager.addVoice (extra, 3.5f));
    ASSERT_NE (groupOf (extra), nullptr);
    EXPECT_EQ (groupOf (extra)->ratio, 3.5f);
    EXPECT_TRUE (groups.freeMixers.empty());
}

// The free list works as a stack: an emptied group is pushed on the back and the next new ratio
// takes it from there.
TEST_F (ResamplingGroups, TheLastGroupFreedIsTheNextOneTaken)
{
    manager.addVoice (voice (0), 1.0f);
    manager.addVoice (voice (1), 2.0f);
    manager.addVoice (voice (2), 2.0f);
    auto* octaveUp = groups.activeMixers[1].get();

    manager.removeVoice (voice (1));
    EXPECT_EQ (groups.activeMixers.size(), 2u) << "a group keeps going while it has a voice";

    manager.removeVoice (voice (2));
    ASSERT_EQ (groups.activeMixers.size(), 1u);
    EXPECT_EQ (groups.freeMixers.back().get(), octaveUp);
    EXPECT_TRUE (octaveUp->voices.empty());
    EXPECT_EQ (octaveUp->mixer.getNumInputs(), 0);

    manager.addVoice (voice (3), 0.5f);
    EXPECT_EQ (groups.activeMixers.back().get(), octaveUp);
    EXPECT_EQ (octaveUp->ratio, 0.5f);
    // An octave down plays at half the rate, where its voices' samples need no resampling.
    EXPECT_TRUE (octaveUp->halfRate);
    // The resampler's ratio is relative to the rate the group plays at: 0.5 at half rate leaves
    // 0.5 / 0.5 = 1.
    EXPECT_DOUBLE_EQ (octaveUp->resampler.getRatio(), 1.0);
}

TEST_F (ResamplingGroups, RemovingAVoiceInNoGroupChangesNothing)
{
    manager.addVoice (voice (0), 1.0f);
    manager.removeVoice (voice (1));

    ASSERT_EQ (groups.activeMixers.size(), 1u);
    EXPECT_EQ (groupOf (voice (0)), groups.activeMixers[0].get());
    EXPECT_EQ (groups.activeMixers[0]->mixer.getNumInputs(), 1);
}

TEST_F (ResamplingGroups, AReusedGroupStartsFromSilenceNotFromWhatItPlayedLast)
{
    manager.addVoice (voice (0), 1.0f);
    renderBlocks (2);
    manager.removeVoice (voice (0));

    // With its gate at zero the new voice adds nothing, so any sample other than exact zero must
    // be left over from the first voice.
    stateOf (1).gate.setCurrentAndTargetValue (0.0f);
    manager.addVoice (voice (1), 1.0f);

    EXPECT_EQ (renderBlocks (1).getMagnitude (0, blockSize), 0.0f);
}

TEST_F (ResamplingGroups, RenderingAddsEveryGroupOntoTheGrainBuffer)
{
    manager.addVoice (voice (0), 1.0f);
    manager.addVoice (voice (1), 1.0f);

    struct StartCase
    {
        const char* what;
        bool cleared;
        float left, right;
    };

    // Two centred voices sum to 2 × 0.25 = 0.5 on the left and 2 × 0.5 = 1.0 on the right; the
    // second case adds these to the 0.1 already there.
    const StartCase cases[] = {
        { "onto a cleared buffer", true, 0.5f, 1.0f },
        { "onto earlier content", false, 0.6f, 1.1f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioBuffer<float> grains (2, blockSize);
        grains.clear();
        if (! c.cleared)
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (grains.getWritePointer (channel), 0.1f, blockSize);

        manager.render (grains, blockSize);

        // JUCE may skip work on a buffer still marked as cleared, so the mark has to go once there
        // is sound in it.
        EXPECT_FALSE (grains.hasBeenCleared());
        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_FLOAT_EQ (grains.getSample (0, i), c.left) << i;
            ASSERT_FLOAT_EQ (grains.getSample (1, i), c.right) << i;
        }
    }
}

TEST_F (ResamplingGroups, RenderingWithoutGroupsLeavesTheGrainBufferClear)
{
    juce::AudioBuffer<float> grains (2, blockSize);
    grains.clear();

    manager.render (grains, blockSize);

    // With nothing to add, the mark must survive: merely asking for a write pointer would remove
    // it.
    EXPECT_TRUE (grains.hasBeenCleared());
}

TEST_F (ResamplingGroups, AGroupPullsItsRatioTimesTheBlockFromEachVoice)
{
    for (const float ratio : { 0.5f, 1.0f, 2.0f, 4.0f })
    {
        SCOPED_TRACE (ratio);
        manager.prepare (sampleRate, blockSize);
        resetVoice (*voice (0));
        resetVoice (*voice (1));
        manager.addVoice (voice (0), ratio);
        manager.addVoice (voice (1), ratio);

        const auto out = renderBlocks (8);

        // At ratio 4 this is 4 × 8 × 512 = 16384 samples, which takes the voice from 2000 to about
        // 18384, still inside its loop, so the position never wraps. The margin of 8 allows for
        // input the resampler takes ahead of its output.
        const float expected = ratio * 8.0f * (float) blockSize;
        for (int v = 0; v < 2; ++v)
            EXPECT_NEAR ((float) (stateOf (v).position - 2000), expected, 8.0f) << "voice " << v;

        // A constant stays constant once the resampler's filter has settled.
        EXPECT_NEAR (out.getSample (0, 8 * blockSize - 1), 0.5f, 1.0e-3f);
        EXPECT_NEAR (out.getSample (1, 8 * blockSize - 1), 1.0f, 1.0e-3f);
    }
}

TEST_F (ResamplingGroups, ShortBlocksKeepTheMixBufferInPlace)
{
    manager.addVoice (voice (0), 1.0f);
    manager.addVoice (voice (1), 4.0f);
    // An unchanged address shows that the storage was not reallocated, which must not happen while
    // audio is rendering. The lengths below shrink and then grow back to the full block, the step
    // at which a buffer that had given up its memory would have to allocate.
    const float* storage = groups.mixBuffer.getReadPointer (0);

    juce::AudioBuffer<float> grains (2, blockSize);
    for (const int n : { blockSize, 188, 1, blockSize, 300, blockSize })
    {
        grains.clear();
        manager.render (grains, n);
        EXPECT_EQ (groups.mixBuffer.getReadPointer (0), storage) << "after a block of " << n;
    }
}

TEST_F (ResamplingGroups, AfterPrepareNoGroupIsActive)
{
    manager.addVoice (voice (0), 1.0f);
    manager.addVoice (voice (1), 2.0f);
    manager.addVoice (voice (2), 0.5f);
    auto* lastTaken = groups.activeMixers.back().get();

    manager.prepare (sampleRate, blockSize);

    EXPECT_TRUE (groups.activeMixers.empty());
    ASSERT_EQ (groups.freeMixers.size(), (size_t) DRResamplerManager::numGroups);
    for (auto& group : groups.freeMixers)
    {
        EXPECT_TRUE (group->voices.empty());
        EXPECT_EQ (group->mixer.getNumInputs(), 0);
    }

    // Active groups go back in the order they were taken, so the latest is taken first again.
    EXPECT_EQ (groups.freeMixers.back().get(), lastTaken);
    manager.addVoice (voice (3), 1.5f);
    EXPECT_EQ (groups.activeMixers.front().get(), lastTaken);
}

TEST_F (ResamplingGroups, AGroupPreparedAgainSoundsLikeANewOne)
{
    juce::Random noise (42);
    // Noise makes leftover filter state or a shifted read position visible, where a constant would
    // hide both; the fixed seed keeps the run repeatable.
    fillCapture ([&noise] (int) { return 2.0f * noise.nextFloat() - 1.0f; });

    // The parameter hides the fixture's probe of the same name, so the lambda can drive either
    // manager. It takes the voice out again at the end, leaving it free to join the other manager.
    const auto playOctaveUp = [this] (DRResamplerManager& groups)
    {
        resetVoice (*voice (0));
        groups.addVoice (voice (0), 2.0f);
        juce::AudioBuffer<float> out (2, 4 * blockSize);
        out.clear();
        for (int b = 0; b < 4; ++b)
        {
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
            block.clear();
            groups.render (block, blockSize);
        }
        groups.removeVoice (voice (0));
        return out;
    };

    // The same group plays the same ratio before and after a new prepare.
    playOctaveUp (manager);
    manager.prepare (sampleRate, blockSize);
    const auto again = playOctaveUp (manager);

    DRResamplerManager fresh;
    fresh.prepare (sampleRate, blockSize);
    const auto reference = playOctaveUp (fresh);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4 * blockSize; ++i)
            ASSERT_FLOAT_EQ (again.getSample (channel, i), reference.getSample (channel, i)) << "channel " << channel << " sample " << i;
}

namespace
{
// What one group plays of a noise capture, rendered in blocks of the given length.
class GroupOutput : public ResamplingGroups
{
protected:
    GroupOutput()
    {
        juce::Random noise (7);
        fillCapture ([&noise] (int) { return 2.0f * noise.nextFloat() - 1.0f; });
    }

    // Each block is a window onto a part of the output, so rendering writes straight into place.
    // The last one is cut to what remains: 3000 samples in blocks of 512 end with one of 440.
    juce::AudioBuffer<float> play (int numSamples, int blockLength)
    {
        juce::AudioBuffer<float> out (2, numSamples);
        for (int start = 0; start < numSamples; start += blockLength)
        {
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, juce::jmin (blockLength, numSamples - start));
            block.clear();
            manager.render (block, block.getNumSamples());
        }
        return out;
    }

    // Two silences are the same too: what is compared must be heard.
    static void expectSame (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // The second argument is the reference, and its level is the one checked.
        ASSERT_GT (b.getMagnitude (0, b.getNumSamples()), 0.01f) << "the reference is silent";
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_NEAR (a.getSample (channel, i), b.getSample (channel, i), 1.0e-6f) << "channel " << channel << " sample " << i;
    }

    // Ratios on both sides of 1, among them 0.5, which a group plays at half rate.
    const float groupRatios[5] = { 0.25f, 0.5f, 0.749f, 1.498f, 3.78f };
};
} // namespace

TEST_F (GroupOutput, IsTheSameWhateverTheBlockLength)
{
    constexpr int total = 3000;

    for (const float ratio : groupRatios)
    {
        SCOPED_TRACE (testing::Message() << "ratio " << ratio);
        // Stays empty until the first length, the prepared block size, has been rendered; that
        // render then becomes the reference for the other lengths.
        juce::AudioBuffer<float> reference;

        // 1, 7 and 64 are shorter than prepared; 2000 is longer and is rendered in parts.
        for (const int blockLength : { blockSize, 1, 7, 64, 2000 })
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << blockLength);
            manager.prepare (sampleRate, blockSize);
            resetVoice (*voice (0));
            manager.addVoice (voice (0), ratio);

            const auto out = play (total, blockLength);
            if (reference.getNumSamples() == 0)
                reference = out;
            else
                expectSame (out, reference);
        }
    }
}

// A voice that leaves a group, to regroup or because its tail has ended, leaves behind what the
// group still holds of it: the group plays that out as if the voice had gone silent in place,
// whether the group keeps other voices or is released with it.
TEST_F (GroupOutput, LosingAVoiceSoundsLikeTheVoiceFallingSilentInPlace)
{
    for (const bool groupKeepsAVoice : { true, false })
    {
        for (const float ratio : groupRatios)
        {
            SCOPED_TRACE (testing::Message() << "ratio " << ratio << (groupKeepsAVoice ? ", another voice stays" : ", alone"));

            const auto playAndLeave = [&] (bool leave)
            {
                manager.prepare (sampleRate, blockSize);
                resetVoice (*voice (0));
                resetVoice (*voice (1));
                // Starting the second voice elsewhere makes it read different noise from the
                // first, so the two cannot be mistaken for each other in the mix.
                stateOf (1).position = 9000;
                manager.addVoice (voice (0), ratio);
                if (groupKeepsAVoice)
                    manager.addVoice (voice (1), ratio);

                juce::AudioBuffer<float> out (2, 6 * 64);
                const auto first = play (3 * 64, 64);
                if (leave)
                {
                    manager.removeVoice (voice (0));
                    // The new ratio is at least 0.5 above the old one, so the voice cannot fall
                    // back into the group it has just left.
                    manager.addVoice (voice (0), 2.0f * ratio + 0.5f);
                    stateOf (0).gate.setCurrentAndTargetValue (0.0f); // only the old group is heard
                }
                else
                {
                    // The run to compare with: the voice stays in its group and keeps being
                    // pulled, but its gate shuts at the same sample at which the other run removes
                    // it.
                    stateOf (0).gate.setCurrentAndTargetValue (0.0f);
                }
                const auto second = play (3 * 64, 64);

                for (int channel = 0; channel < 2; ++channel)
                {
                    out.copyFrom (channel, 0, first, channel, 0, 3 * 64);
                    out.copyFrom (channel, 3 * 64, second, channel, 0, 3 * 64);
                }
                return out;
            };

            const auto stayed = playAndLeave (false);
            const auto left = playAndLeave (true);
            expectSame (left, stayed);

            // The voice was still loud when it left: what the group held of it is heard.
            EXPECT_GT (stayed.getMagnitude (3 * 64, 8), 0.01f);
        }
    }
}

// A group given a new ratio keeps nothing of what it played before.
TEST_F (GroupOutput, AFlushedGroupPlaysLikeAFreshOne)
{
    for (const float ratio : groupRatios)
    {
        SCOPED_TRACE (testing::Message() << "ratio " << ratio);

        const auto playFromStart = [this, ratio] (DRResamplerManager& groups, bool playSomethingFirst)
        {
            if (playSomethingFirst)
            {
                resetVoice (*voice (1));
                // 4 / ratio differs from the ratio under test for every entry, from 16 against
                // 0.25 to about 1.06 against 3.78, so the group really is given a new ratio
                // afterwards.
                groups.addVoice (voice (1), 4.0f / ratio);
                juce::AudioBuffer<float> scratch (2, blockSize);
                groups.render (scratch, blockSize);
                groups.removeVoice (voice (1));
                groups.render (scratch, blockSize); // and its released tail with it
            }

            resetVoice (*voice (0));
            groups.addVoice (voice (0), ratio);
            juce::AudioBuffer<float> out (2, 2 * blockSize);
            out.clear();
            // One call for twice the prepared length, which the manager has to render in parts.
            groups.render (out, 2 * blockSize);
            // Both managers play the same voice, so it leaves this one before the other takes it.
            groups.removeVoice (voice (0));
            return out;
        };

        manager.prepare (sampleRate, blockSize);
        const auto reused = playFromStart (manager, true);

        DRResamplerManager fresh;
        fresh.prepare (sampleRate, blockSize);
        expectSame (reused, playFromStart (fresh, false));
    }
}
