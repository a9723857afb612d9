#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Lets any thread ask for a repaint of one component. Parameter listeners are called on the
// audio thread when the host automates, where a component must not be touched and no lock
// should be taken: there the request only sets an atomic flag, which a timer on the message
// thread turns into a repaint. On the message thread the repaint happens at once.
class DRRepaintRequest : private juce::Timer
{
public:
    explicit DRRepaintRequest (juce::Component& componentToRepaint);
    ~DRRepaintRequest() override;

    void request();

private:
    void timerCallback() override;

    juce::Component& component;
    std::atomic<bool> pending { false };

    JUCE_DECLARE_NON_COPYABLE (DRRepaintRequest)
};
