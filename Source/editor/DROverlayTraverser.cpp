/*
 * Wraps one of JUCE's own focus traversers and filters the list it returns. The default, next and
 * previous lookups all go through getAllComponents, so they share one filtered order. The overlay
 * is asked for afresh on each call, so nothing here needs to be told when one opens or closes.
 */
#include "editor/DROverlayTraverser.h"

DROverlayTraverser::DROverlayTraverser (Kind traverserKind, std::function<juce::Component*()> overlay)
    : kind (traverserKind),
      openOverlay (std::move (overlay))
{
    if (kind == Kind::keyboard)
        inner = std::make_unique<juce::KeyboardFocusTraverser>();
    else
        inner = std::make_unique<juce::FocusTraverser>();
}

std::vector<juce::Component*> DROverlayTraverser::getAllComponents (juce::Component* parent)
{
    auto all = inner->getAllComponents (parent);

    // Without a callback, or when it returns null, the list stays whole. Otherwise the overlay and
    // its descendants at any depth remain, in their old order.
    if (auto* overlay = openOverlay ? openOverlay() : nullptr)
        all.erase (std::remove_if (all.begin(), all.end(),
                                   [overlay] (juce::Component* c) { return c != overlay && ! overlay->isParentOf (c); }),
                   all.end());

    return all;
}

juce::Component* DROverlayTraverser::getDefaultComponent (juce::Component* parent)
{
    const auto all = getAllComponents (parent);
    return all.empty() ? nullptr : all.front();
}

juce::Component* DROverlayTraverser::neighbour (juce::Component* current, int offset)
{
    if (current == nullptr)
        return nullptr;

    auto* container = kind == Kind::keyboard ? current->findKeyboardFocusContainer() : current->findFocusContainer();
    const auto all = getAllComponents (container);
    const auto found = std::find (all.begin(), all.end(), current);

    // A component that the open overlay has filtered out has no neighbours.
    if (found == all.end())
        return nullptr;

    // Signed, so that stepping back from index 0 gives -1 and fails the range check; the order
    // does not wrap round.
    const auto index = (std::ptrdiff_t) (found - all.begin()) + offset;
    return index >= 0 && index < (std::ptrdiff_t) all.size() ? all[(size_t) index] : nullptr;
}

juce::Component* DROverlayTraverser::getNextComponent (juce::Component* current)
{
    return neighbour (current, 1);
}

juce::Component* DROverlayTraverser::getPreviousComponent (juce::Component* current)
{
    return neighbour (current, -1);
}
