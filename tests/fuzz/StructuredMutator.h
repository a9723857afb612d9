// A mutator for the fuzz targets that reaches the frozen capture inside a saved state: the
// capture is a WAV image in base-64 text inside the XML, where random byte changes only ever
// make it unreadable. It decodes the image, changes its header fields (to the
// values that once crashed or hung the loader, to edges of their ranges, or to random ones),
// its sizes and its samples, and writes it back, fixing the state's length field most of the
// time; a state without a capture gets one. This is three mutations in four; the fourth is
// libFuzzer's own byte mutation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace structured
{
// How the targets take a state: the plug-in's own bytes (a VST3 state begins with them and
// carries the wrapper's trailer after them), or the LV2 client's base-64 text of those bytes.
enum class Form { stateBytes, lv2Text };

std::size_t mutate (Form form, std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed);

// Whether an input holds a frozen capture for the loader to judge: an "audio" element.
bool holdsCapture (Form form, const std::uint8_t* data, std::size_t size);

// At exit, prints how many of the inputs run held a capture, and how many inputs the
// structured mutations made.
void reportAtExit (const char* target);
void countInput (Form form, const std::uint8_t* data, std::size_t size);
} // namespace structured

// Defines libFuzzer's custom mutator for a target of the given form.
#define DRISSEL_STRUCTURED_MUTATOR(form)                                                                              \
    extern "C" std::size_t LLVMFuzzerCustomMutator (std::uint8_t* data, std::size_t size, std::size_t maxSize,          \
                                                    unsigned int seed)                                                  \
    {                                                                                                                   \
        return structured::mutate (form, data, size, maxSize, seed);                                                    \
    }
