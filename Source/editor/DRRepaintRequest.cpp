/*
 * Wraps a component's repaint in a message-thread call; the component is held by reference and
 * must outlive it.
 */
#include "editor/DRRepaintRequest.h"

DRRepaintRequest::DRRepaintRequest (juce::Component& componentToRepaint)
    : repaint ([&componentToRepaint] { componentToRepaint.repaint(); })
{
}

void DRRepaintRequest::request()
{
    repaint.request();
}
