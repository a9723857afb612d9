#pragma once

#include "editor/DRMessageThreadCall.h"

// Lets any thread ask for a repaint of one component: at once on the message thread, on the
// next tick of a message-thread timer from anywhere else (see DRMessageThreadCall).
class DRRepaintRequest
{
public:
    explicit DRRepaintRequest (juce::Component& componentToRepaint);

    void request();

private:
    DRMessageThreadCall repaint;

    JUCE_DECLARE_NON_COPYABLE (DRRepaintRequest)
};
