#include "editor/DRMessageThreadCall.h"

namespace
{
// Fast enough that automation looks continuous, slow enough to cost nothing while idle.
constexpr int pollIntervalMs = 30;
} // namespace

DRMessageThreadCall::DRMessageThreadCall (std::function<void()> functionToCall)
    : function (std::move (functionToCall))
{
    startTimer (pollIntervalMs);
}

DRMessageThreadCall::~DRMessageThreadCall()
{
    stopTimer();
}

void DRMessageThreadCall::request()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        function();
    else
        pending.store (true, std::memory_order_relaxed);
}

void DRMessageThreadCall::timerCallback()
{
    if (pending.exchange (false, std::memory_order_relaxed))
        function();
}
