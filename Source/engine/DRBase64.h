#pragma once

#include <juce_core/juce_core.h>

// The framework's own base-64 text form of a block (MemoryBlock::toBase64Encoding): the byte
// count, a full stop, then one character of ".ABC...xyz0123456789+" per 6 bits, taken from the
// least significant end of each byte first. The same text, three bytes at a time instead of
// six bits at a time: a frozen capture is a few hundred kilobytes and is saved with every project.
namespace DRBase64
{
juce::String encode (const void* data, size_t size);

// Decodes text of that form into block, exactly as MemoryBlock::fromBase64Encoding does
// (characters outside the alphabet are skipped). Returns false when there is no full stop.
// The byte count in front must already be known to be sane.
bool decode (const juce::String& text, juce::MemoryBlock& block);

// The byte count in front of the full stop when it is plain digits, at most `limit`, and the
// characters after the stop carry that many bytes; otherwise -1. Reads the text only.
juce::int64 wholeByteCount (const juce::String& text, juce::int64 limit);

// Decodes the first `size` bytes of such text into `destination`, as decode does; bytes the
// text does not carry become 0.
void decodeInto (const juce::String& text, void* destination, size_t size);
} // namespace DRBase64
