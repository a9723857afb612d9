#include "EngineFixture.h"
#include "engine/DRPitchTables.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
class GrainScheduler : public EngineFixture
{
protected:
    // Bound to the manager that the base class's probe exposes, which works because base members
    // are constructed first.
    DRResamplerManagerProbe groups { probe.resamplerManager };

    // Addresses for comparing one block with another; they own nothing.
    std::set<const DRPlayhead*> activeSet() const
    {
        std::set<const DRPlayhead*> voices;
        for (auto& v : probe.activeVoices)
            voices.insert (v.get());
        return voices;
    }

    int countRandomPitched() const
    {
        int count = 0;
        for (auto& v : probe.activeVoices)
            count += v->hasRandomPitch() ? 1 : 0;
        return count;
    }

    // Call this only once a lowered grain count has been reached. On the way from 64 down to 10
    // more grains are active than the count allows, and the last check would fail.
    void expectVoicesAccountedFor() const
    {
        EXPECT_EQ (probe.activeVoices.size() + probe.releasingVoices.size() + probe.freeVoices.size(),
                   (size_t) DRGrainEngine::numVoices);
        // The engine's running count must match a fresh count over the active voices.
        EXPECT_EQ (probe.randomPitchCount, countRandomPitched());
        EXPECT_LE ((int) probe.activeVoices.size(), juce::jlimit (0, 64, probe.grainCount.load()));
    }

    bool isInAGroup (const DRPlayhead* voice) const
    {
        for (const auto& group : groups.activeMixers)
            if (std::find (group->voices.begin(), group->voices.end(), voice) != group->voices.end())
                return true;
        return false;
    }

    // Voices of the test's own, playing a grain each at ratios no grain of the engine takes
    // (more than 0.01 from every step of every mode), hold this many of the engine's groups.
    void takeGroups (int count)
    {
        const auto& steps = DRPitchTables::get().ratios[DRPitchTables::chromatic];
        const auto farFrom = [] (float ratio, const std::vector<float>& others) {
            return std::all_of (others.begin(), others.end(),
                                [ratio] (float r) { return std::abs (r - ratio) > 0.011f; });
        };
        std::vector<float> ratios;
        for (float ratio = 0.3f; (int) ratios.size() < count && ratio < 4.0f; ratio += 0.001f)
            if (farFrom (ratio, steps) && farFrom (ratio, ratios))
                ratios.push_back (ratio);
        ASSERT_EQ ((int) ratios.size(), count);

        auto& manager = DRGrainEngineProbe::groupsOf (engine);
        for (int i = 0; i < count; ++i)
        {
            auto voice = std::make_unique<DRPlayhead> (engine.getCapture());
            voice->prepare (48000.0);
            DRPlayhead::Grain grain;
            grain.loopStart = 1000 * i;
            grain.loopLength = 4800;
            grain.position = grain.loopStart;
            grain.ratio = ratios[(size_t) i];
            voice->start (grain, 512);
            ASSERT_TRUE (manager.addVoice (voice.get(), grain.ratio));
            groupHolders.push_back (std::move (voice));
        }
    }

    void freeTakenGroups()
    {
        for (auto& voice : groupHolders)
            DRGrainEngineProbe::groupsOf (engine).removeVoice (voice.get());
        groupHolders.clear();
    }

    std::vector<std::unique_ptr<DRPlayhead>> groupHolders;
};
} // namespace

TEST_F (GrainScheduler, FirstBlockStartsAllGrainsSpreadOverTheCapture)
{
    prepare();
    processSineBlocks (1);

    ASSERT_EQ (probe.activeVoices.size(), 64u);
    expectVoicesAccountedFor();

    const int length = engine.getCapture().buffer.getNumSamples();
    std::array<int, 8> perEighth {};
    for (auto& v : probe.activeVoices)
    {
        // A loop may run past the end of the capture, so its middle is wrapped. With a length of
        // 48000, a start of 42000 and a loop of 12000, the middle is 0 and falls in the first
        // eighth.
        const int mid = (v->loopStart() + v->loopLength() / 2) % length;
        ++perEighth[(size_t) (mid * 8 / length)];

        // 250 ms at 48 samples per millisecond is 12000, so with a tenth either way loops span
        // 10800 to 13200 samples.
        EXPECT_GE (v->loopLength(), juce::roundToInt (250.0 * 48.0 * (double) 0.9f));
        EXPECT_LE (v->loopLength(), juce::roundToInt (250.0 * 48.0 * (double) 1.1f));
        EXPECT_GE (v->loopStart(), 0);
        EXPECT_LT (v->loopStart(), length);
        // The position is not wrapped: in a loop that crosses the capture's end it may exceed the
        // capture length.
        EXPECT_GE (DRPlayheadProbe (*v).position, v->loopStart());
        EXPECT_LT (DRPlayheadProbe (*v).position, v->loopStart() + v->loopLength());
    }
    // 64 grains over eight parts average 8 each; 5 to 11 pass.
    for (int count : perEighth)
        EXPECT_NEAR (count, 8, 3);
}

TEST_F (GrainScheduler, LoweringGrainCountReleasesRandomGrainsAndKeepsTheRest)
{
    prepare();
    processSineBlocks (4);
    const auto before = activeSet();
    std::map<const DRPlayhead*, int> startsBefore;
    for (auto& v : probe.activeVoices)
        startsBefore[v.get()] = v->loopStart();

    // Eight per pass, so that the released grains' tails do not all end together.
    constexpr size_t releasesPerPass = 8;
    engine.setGrainCount (10);
    size_t releasedLastPass = 0;
    // From 64 the count goes 56, 48, 40, 32, 24, 16, 10, so the last pass releases only 6. The
    // unsigned subtraction below cannot wrap, as playing is above 10 here.
    for (size_t playing = before.size(); playing > 10u;)
    {
        processSineBlocks (1);
        ASSERT_EQ (probe.activeVoices.size(), std::max<size_t> (10u, playing - releasesPerPass));
        releasedLastPass = playing - probe.activeVoices.size();
        playing = probe.activeVoices.size();
    }

    ASSERT_EQ (probe.activeVoices.size(), 10u);
    expectVoicesAccountedFor();
    for (auto& v : probe.activeVoices)
    {
        // The survivors must be the same voices with the same loops, not restarted ones.
        ASSERT_TRUE (before.count (v.get()));
        EXPECT_EQ (v->loopStart(), startsBefore[v.get()]);
    }
    // Those of the passes before have played their tails out already.
    EXPECT_EQ (probe.releasingVoices.size(), releasedLastPass);
    for (auto& v : probe.releasingVoices)
        EXPECT_TRUE (DRPlayheadProbe (*v).releasing);

    // Their tails have played out by the next pass after 512 samples, and they are free again.
    processSineBlocks (2);
    // Not zero, because an ordinary renewal may also have released a grain meanwhile.
    EXPECT_LE (probe.releasingVoices.size(), 2u);
    expectVoicesAccountedFor();
}

TEST_F (GrainScheduler, SizeChangeReleasesOneMisfitGrainPerBlock)
{
    prepare();
    processSineBlocks (4);

    engine.setGrainSizeMs (1000.0f);
    // 43200 samples. The old loops are at most 13200 long, so all 64 start out as misfits.
    const int minLength = juce::roundToInt (48000.0 * (double) 0.9f);
    auto misfits = [&]
    {
        int count = 0;
        for (auto& v : probe.activeVoices)
            count += (v->loopLength() < minLength || v->loopLength() > 48000) ? 1 : 0;
        return count;
    };

    int previous = misfits();
    EXPECT_EQ (previous, 64);
    // Twenty blocks replace 20 to 40 of the 64 grains, so misfits remain afterwards and the last
    // loop has to skip them.
    for (int block = 0; block < 20; ++block)
    {
        processSineBlocks (1);
        const int now = misfits();
        // One for the size change, and at most one more renewal.
        EXPECT_GE (previous - now, 1);
        EXPECT_LE (previous - now, 2);
        previous = now;
        expectVoicesAccountedFor();
    }

    for (auto& v : probe.activeVoices)
    {
        if (v->loopLength() >= minLength)
        {
            EXPECT_LE (v->loopLength(), 48000) << "capped at one second";
        }
    }
}

TEST_F (GrainScheduler, RandomPitchQuotaMovesOneGrainPerBlock)
{
    prepare();
    engine.setPitchMode (DRPitchTables::chromatic);
    processSineBlocks (4);
    ASSERT_EQ (probe.randomPitchCount, 0);

    engine.setPitchRandom (0.5f);
    // Half of 64 grains is 32. The limit of 80 blocks ends the loop should the quota never be
    // reached.
    for (int block = 0; block < 80 && probe.randomPitchCount < 32; ++block)
    {
        const auto before = activeSet();
        std::map<const DRPlayhead*, bool> flags;
        for (auto& v : probe.activeVoices)
            flags[v.get()] = v->hasRandomPitch();

        processSineBlocks (1);
        expectVoicesAccountedFor();

        int switched = 0;
        // Only voices active both before and after count as switched; a grain that has just
        // started may carry either flag.
        for (auto& v : probe.activeVoices)
            if (before.count (v.get()) && flags[v.get()] != v->hasRandomPitch())
                ++switched;
        EXPECT_LE (switched, 1);
    }
    EXPECT_EQ (probe.randomPitchCount, 32);

    engine.setPitchRandom (0.0f);
    for (int block = 0; block < 80 && probe.randomPitchCount > 0; ++block)
    {
        const int before = probe.randomPitchCount;
        processSineBlocks (1);
        EXPECT_LE (before - probe.randomPitchCount, 3); // one switched back, plus grains retired
        expectVoicesAccountedFor();
    }
    EXPECT_EQ (probe.randomPitchCount, 0);
}

TEST_F (GrainScheduler, RandomPitchesRespectTheDirection)
{
    prepare();
    engine.setPitchMode (DRPitchTables::chromatic);
    engine.setPitchRandom (1.0f);
    engine.setPitchDirection (DRPitchDirection::down);
    processSineBlocks (100);

    for (auto& v : probe.activeVoices)
    {
        EXPECT_LE (DRPlayheadProbe (*v).currentRatio, 1.0f);
        EXPECT_LE (DRPlayheadProbe (*v).targetRatio, 1.0f);
    }
    // Each ratio in use has one group, and groups are at least a semitone apart.
    std::set<float> ratios;
    // The set drops equal ratios, so matching sizes mean that no two groups share one.
    for (auto& g : groups.activeMixers)
        ratios.insert (g->ratio);
    EXPECT_EQ (ratios.size(), groups.activeMixers.size());
    EXPECT_GT (ratios.size(), 5u);
}

TEST_F (GrainScheduler, PitchChangeRegroupsEveryGrainAtItsLoopBoundary)
{
    prepare();
    // Set before the first block, so every grain starts short. Loops of about 1440 samples pass
    // several boundaries in the 20 blocks, or 10240 samples, after the pitch change.
    engine.setGrainSizeMs (30.0f);
    processSineBlocks (4);
    for (auto& v : probe.activeVoices)
        EXPECT_EQ (DRPlayheadProbe (*v).currentRatio, 1.0f);

    engine.setPitch (1.0f); // +24 in octaves
    processSineBlocks (20);

    // 24 semitones are two octaves, a ratio of 4.
    for (auto& v : probe.activeVoices)
        EXPECT_EQ (DRPlayheadProbe (*v).currentRatio, 4.0f);
    ASSERT_EQ (groups.activeMixers.size(), 1u);
    EXPECT_EQ (groups.activeMixers[0]->ratio, 4.0f);
}

// "Pitch" beyond its range plays its nearest end, and no number at all the unison: every
// grain takes a ratio of the table (the table was read past its ends before).
TEST_F (GrainScheduler, PitchOutOfRangePlaysTheNearestEndAndNaNTheUnison)
{
    const std::pair<float, float> cases[] = { { -2.0f, 0.25f },
                                              { -1.0f, 0.25f },
                                              { 1.0f, 4.0f },
                                              { 2.0f, 4.0f },
                                              { std::nanf (""), 1.0f } };

    for (const auto& [pitch, ratio] : cases)
    {
        SCOPED_TRACE (testing::Message() << "Pitch " << pitch);
        prepare();
        engine.setPitch (pitch);
        processSineBlocks (4);

        ASSERT_FALSE (probe.activeVoices.empty());
        for (auto& v : probe.activeVoices)
            EXPECT_EQ (DRPlayheadProbe (*v).currentRatio, ratio);
    }
}

// With every group taken by other ratios, a grain that finds no group would never be rendered,
// never play out and never come back: it goes back to the pool, whether it was starting or
// moving to its new ratio, and once groups are free again grains start and play as ever.
TEST_F (GrainScheduler, VoiceThatFindsNoGroupGoesBackToThePool)
{
    for (const bool regrouping : { false, true })
    {
        SCOPED_TRACE (regrouping ? "regrouping" : "starting");
        prepare();
        if (regrouping)
        {
            processSineBlocks (1); // the grains start at the unison
            takeGroups (DRResamplerManager::numGroups - (int) groups.activeMixers.size());
            engine.setPitch (0.5f); // an octave up, a ratio no group has
        }
        else
        {
            takeGroups (DRResamplerManager::numGroups);
        }

        // Starting, no grain finds a group; regrouping, those that move before the unison's
        // group empties find none, and the rest take that group over.
        processSineBlocks (60);
        if (! regrouping)
        {
            EXPECT_TRUE (probe.activeVoices.empty());
        }
        for (auto& v : probe.activeVoices)
            EXPECT_TRUE (isInAGroup (v.get()));
        expectVoicesAccountedFor();

        freeTakenGroups();
        processSineBlocks (60);
        EXPECT_EQ (probe.activeVoices.size(), 64u);
        for (auto& v : probe.activeVoices)
            EXPECT_TRUE (isInAGroup (v.get()));
        for (auto& v : probe.releasingVoices)
            EXPECT_TRUE (isInAGroup (v.get()));
        expectVoicesAccountedFor();
    }
}

TEST_F (GrainScheduler, SingleGrainIsRenewedAboutEverySecond)
{
    prepare (48000.0, 512);
    engine.setGrainCount (1);
    processSineBlocks (1);
    const DRPlayhead* first = probe.activeVoices.at (0).get();

    int renewals = 0;
    const DRPlayhead* current = first;
    // 468 blocks, just under five seconds.
    for (int block = 0; block < 48000 * 5 / 512; ++block)
    {
        processSineBlocks (1);
        ASSERT_EQ (probe.activeVoices.size(), 1u);
        // A renewal shows as a different voice in the single active place.
        if (probe.activeVoices[0].get() != current)
        {
            ++renewals;
            current = probe.activeVoices[0].get();
        }
    }
    EXPECT_GE (renewals, 3);
    EXPECT_LE (renewals, 6);
}

TEST_F (GrainScheduler, GrainCountZeroSilencesTheGrains)
{
    prepare();
    processSineBlocks (4);
    engine.setGrainCount (0);
    // At eight releases per pass, 64 grains need eight blocks; the other four let the last tails
    // end.
    processSineBlocks (12);
    EXPECT_TRUE (probe.activeVoices.empty());
    EXPECT_TRUE (probe.releasingVoices.empty());
    EXPECT_TRUE (groups.activeMixers.empty());
    EXPECT_EQ (engine.grainLevels().size(), 0);
}

TEST_F (GrainScheduler, RePrepareStopsEveryGrain)
{
    prepare();
    processSineBlocks (10);
    // Calls the engine directly, so the fixture's buffer and rate keep their old values. Nothing
    // may be processed here afterwards without resizing them.
    engine.prepare (44100.0, 256);
    EXPECT_TRUE (probe.activeVoices.empty());
    EXPECT_TRUE (probe.releasingVoices.empty());
    EXPECT_EQ (probe.freeVoices.size(), 128u);
    EXPECT_TRUE (groups.activeMixers.empty());
    EXPECT_EQ (engine.getCapture().buffer.getNumSamples(), 44100);
}

// A grain's first period renders before the next pass looks at the write head, so a new grain
// must start with the gate the head calls for, not the one its voice's last grain left. A
// loop too short to start clear of the head must not hold it. The blocks line up with the
// scheduling passes, so the head seen before a block is the one its pass saw.
TEST_F (GrainScheduler, NewGrainsStartWithTheirGateSetAndShortLoopsOffTheWriteHead)
{
    for (const int block : { 64, 512 })
    {
        SCOPED_TRACE (block);
        prepare (48000.0, block);
        engine.setGrainSizeMs (40.0f);
        const int length = engine.getCapture().buffer.getNumSamples();

        int started = 0;
        // Counted in samples, so both block sizes cover the same 6.4 seconds.
        for (int samples = 0; samples < 300 * 1024; samples += block)
        {
            const auto before = activeSet();
            // Read before processing, which moves the head on.
            const int writeHead = engine.getCapture().writePosition;
            processSineBlocks (1, 441.5f);

            for (auto& v : probe.activeVoices)
            {
                if (before.count (v.get()))
                    continue;
                ++started;
                EXPECT_FALSE (v->gateIsMoving());
                // Distance from the loop's start forward to the head, wrapped. The remainder can
                // be negative, hence the added length: head 1000 and start 47000 in 48000 give
                // 2000, clear of a 1920-sample loop.
                const int fromStart = ((writeHead - v->loopStart()) % length + length) % length;
                EXPECT_GE (fromStart, v->loopLength()) << "a short loop holds the write head";
            }
        }
        // The first 64 grains alone are not enough; later renewals must have been checked too.
        EXPECT_GT (started, 64);
    }
}
