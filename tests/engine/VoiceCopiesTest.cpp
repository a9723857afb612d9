#include "InstructionSets.h"
#include "VoiceFixture.h"

#include <vector>

// A host on another processor runs another copy of the voices' run loops. The AVX2 and AVX-512
// copies fuse the same multiply-adds and must give the same samples to the bit; the portable one
// rounds them apart and stays within a few units of the last place. Every way a voice renders is
// covered: each window, both directions, passes short and long (the smoothed triangle by
// segments), a start fade, a gliding gate, a gliding and a settled pan, written and added,
// in blocks of many lengths, at a rate whose edge fades are the loops' constant and at one
// whose fades are longer.

namespace
{
class VoiceCopies : public EachInstructionSetOf<VoiceFixture>
{
protected:
    struct Case
    {
        int loopStart, loopLength, offset, direction;
        DRWindowShape shape;
        bool glidingGate, glidingPan, adding;
        double rate;
    };

    // The voice's output over two passes and more, in ragged blocks, with the given copy.
    std::vector<float> play (const Case& c, DRInstructionSet set)
    {
        voice.prepare (c.rate);
        voice.useInstructionSet (set);
        startLoop (c.loopStart, c.loopLength, c.loopStart + c.offset, c.direction);
        state.shape = state.nextShape = c.shape;
        state.fadeIn = DRPlayhead::fadeLength;
        state.gate.setCurrentAndTargetValue (1.0f);
        if (c.glidingGate)
            state.gate.setTargetValue (0.3f);
        state.panner.jumpTo (0.4f);
        state.pan.setCurrentAndTargetValue (c.glidingPan ? -0.7f : 0.4f);

        const int total = 2 * c.loopLength + 1500;
        juce::AudioBuffer<float> out (2, total);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (out.getWritePointer (channel), 0.125f, total);

        const int blockLengths[] = { 512, 3, 1000, 77, 4096, 1 };
        for (int start = 0, block = 0; start < total; ++block)
        {
            const int length = juce::jmin (blockLengths[block % 6], total - start);
            const juce::AudioSourceChannelInfo info (&out, start, length);
            if (c.adding)
                voice.addBlock (info);
            else
                voice.writeBlock (info);
            start += length;
        }

        std::vector<float> samples (out.getReadPointer (0), out.getReadPointer (0) + total);
        samples.insert (samples.end(), out.getReadPointer (1), out.getReadPointer (1) + total);
        samples.push_back (state.peakLevel);
        return samples;
    }
};
} // namespace

DRISSEL_FOR_EACH_INSTRUCTION_SET (VoiceKernels, VoiceCopies);

TEST_P (VoiceCopies, GiveTheSamplesOfTheOtherCopies)
{
    // The AVX-512 copy is held to the AVX2 one, the AVX2 copy to the portable one.
    if (GetParam() == DRInstructionSet::portable)
        GTEST_SKIP() << "the portable copy is what the AVX2 copy is held to";

    fillCaptureWithIndices();
    const auto reference = GetParam() == DRInstructionSet::avx512 ? DRInstructionSet::avx2 : DRInstructionSet::portable;
    // The AVX copies fuse alike; between the portable copy and them only rounding differs.
    const bool toTheBit = GetParam() == DRInstructionSet::avx512;

    const std::pair<int, int> loops[] = { { 20000, 900 },
                                          { captureLength - 2500, 5000 },
                                          { 3000, 12000 },
                                          { 2000, 41000 } };

    for (const double rate : { sampleRate, 192000.0 })
        for (const auto& [loopStart, loopLength] : loops)
            for (const auto shape : allShapes)
                for (const int direction : { 1, -1 })
                    for (const bool glidingGate : { false, true })
                        for (const bool glidingPan : { false, true })
                            for (const bool adding : { false, true })
                            {
                                const Case c { loopStart,   loopLength, loopLength / 3, direction, shape,
                                               glidingGate, glidingPan, adding,         rate };
                                SCOPED_TRACE (testing::Message()
                                              << rate << " Hz, loop " << loopLength << " shape " << (int) shape
                                              << " direction " << direction << (glidingGate ? " gliding gate" : "")
                                              << (glidingPan ? " gliding pan" : "")
                                              << (adding ? " adding" : " writing"));

                                const auto expected = play (c, reference);
                                const auto actual = play (c, GetParam());
                                ASSERT_EQ (actual.size(), expected.size());

                                for (size_t k = 0; k < actual.size(); ++k)
                                {
                                    if (toTheBit)
                                        ASSERT_EQ (actual[k], expected[k]) << "sample " << k;
                                    else
                                        ASSERT_NEAR (actual[k], expected[k], 1.0e-6f) << "sample " << k;
                                }
                            }
}
