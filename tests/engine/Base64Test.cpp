/*
 * Compares DRBase64 with the text form of juce::MemoryBlock in both directions, over random blocks
 * and a set of odd texts.
 */
#include "engine/DRBase64.h"

#include <gtest/gtest.h>

// The saved state must stay readable by, and identical to, the framework's own base-64 form.
TEST (Base64, EncodesExactlyAsTheFramework)
{
    // The fixed seed makes a failure repeatable, and the sizes take in the empty block and every
    // remainder modulo 3.
    juce::Random random (17);
    for (int size = 0; size < 70; ++size)
    {
        juce::MemoryBlock block ((size_t) size);
        random.fillBitsRandomly (block.getData(), block.getSize());
        EXPECT_EQ (DRBase64::encode (block.getData(), block.getSize()), block.toBase64Encoding()) << size;
    }
}

TEST (Base64, DecodesExactlyAsTheFramework)
{
    juce::Random random (23);
    // The number before the full stop is the byte count: "5." promises five bytes and brings none,
    // while "1.++++" brings more than its one.
    const char* oddTexts[] = { "5.", "3.A", "4.ABCDEFGHIJ", "6.AB-C,D/E:F[G`H", "2.A\xc3\xa9" "B", "1.++++", "0.ABC", "8.  AB CD\nEF" };

    std::vector<juce::String> texts (std::begin (oddTexts), std::end (oddTexts));
    for (int size = 0; size < 40; ++size)
    {
        juce::MemoryBlock block ((size_t) size);
        random.fillBitsRandomly (block.getData(), block.getSize());
        texts.push_back (block.toBase64Encoding());
    }

    for (const auto& text : texts)
    {
        juce::MemoryBlock ours, theirs;
        EXPECT_EQ (DRBase64::decode (text, ours), theirs.fromBase64Encoding (text)) << text;
        EXPECT_TRUE (ours == theirs) << text;
    }

    juce::MemoryBlock block;
    EXPECT_FALSE (DRBase64::decode ("no full stop", block));
}
