#include "editor/DRRepaintRequest.h"

namespace
{
// Fast enough that automation looks continuous, slow enough to cost nothing while idle.
constexpr int pollIntervalMs = 30;
} // namespace

DRRepaintRequest::DRRepaintRequest (juce::Component& componentToRepaint)
    : component (componentToRepaint)
{
    startTimer (pollIntervalMs);
}

DRRepaintRequest::~DRRepaintRequest()
{
    stopTimer();
}

void DRRepaintRequest::request()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        component.repaint();
    else
        pending.store (true, std::memory_order_relaxed);
}

void DRRepaintRequest::timerCallback()
{
    if (pending.exchange (false, std::memory_order_relaxed))
        component.repaint();
}
