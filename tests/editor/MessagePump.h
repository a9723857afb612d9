#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// JUCE's own loop with a time limit is compiled out (modal loops are off), so the tests drive
// the message queue through the platform function that the loop itself calls.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
// Dispatches messages and timer callbacks on this, the message thread, until the condition
// holds or the time is up. True when the condition held.
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

inline void pumpMessagesFor (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace editortest
