#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// Runs a function on the message thread on behalf of any thread. Parameter listeners are
// called on the audio thread when the host automates, where a component must not be touched,
// no lock should be taken and no message should be posted (posting allocates): there a request
// only sets an atomic flag, which a timer on the message thread turns into the call. Requests
// that pile up between two ticks make one call, so the function should read the latest state
// rather than be handed a value. On the message thread the call happens at once.
class DRMessageThreadCall : private juce::Timer
{
public:
    explicit DRMessageThreadCall (std::function<void()> functionToCall);
    ~DRMessageThreadCall() override;

    void request();

private:
    void timerCallback() override;

    std::function<void()> function;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (DRMessageThreadCall)
};
