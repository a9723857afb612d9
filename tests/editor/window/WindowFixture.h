#pragma once

#include "EditorFixture.h"

#include <memory>
#include <vector>

// The editor in a window of its own on the (virtual) display: a component has an accessibility
// handler and takes the keyboard focus only there. Keys go in through the window's peer, as the
// windowing system delivers a real key press.
namespace editortest
{
class InWindow : public WithEditor
{
protected:
    void SetUp() override
    {
        open();
        editor->addToDesktop (0);
        editor->setVisible (true);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);

        // The window must be mapped before it can hold the focus, and the system's word that it
        // has it must have come in: the window then hands the focus to the editor, as a host's
        // window does when it gives the keyboard to the plug-in. Xlib may already hold that word
        // in its queue, where the event loop does not look until more comes in from the display:
        // a repaint makes some come in.
        ASSERT_TRUE (pumpMessagesUntil ([this] { peer->grabFocus(); return peer->isFocused(); }, 5000));
        ASSERT_TRUE (pumpMessagesUntil ([this]
        {
            editor->repaint();
            return editor->hasKeyboardFocus (true);
        }, 5000));
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), editor.get());
        pumpMessagesFor (20);
    }

    void TearDown() override
    {
        juce::Component::unfocusAllComponents();
        editor.reset();
    }

    void press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        peer->handleKeyPress (juce::KeyPress (keyCode, modifiers, 0));
        // Buttons click through a message of their own.
        pumpMessagesFor (5);
    }

    void press (int keyCode, int times)
    {
        for (int i = 0; i < times; ++i)
            press (keyCode);
    }

    void focus (juce::Component& control)
    {
        control.grabKeyboardFocus();
        ASSERT_TRUE (control.hasKeyboardFocus (false));
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    static juce::String titleOf (juce::Component* component)
    {
        if (component == nullptr)
            return "(nothing)";

        if (auto* handler = component->getAccessibilityHandler())
            return handler->getTitle();

        return "(no handler)";
    }

    // The nodes a screen reader walks, depth first, below the given one.
    static void collectNodes (const juce::AccessibilityHandler& node, std::vector<const juce::AccessibilityHandler*>& nodes)
    {
        for (auto* child : node.getChildren())
        {
            nodes.push_back (child);
            collectNodes (*child, nodes);
        }
    }

    std::vector<const juce::AccessibilityHandler*> treeBelowEditor()
    {
        std::vector<const juce::AccessibilityHandler*> nodes;
        collectNodes (*editor->getAccessibilityHandler(), nodes);
        return nodes;
    }

    juce::ComponentPeer* peer = nullptr;
};
} // namespace editortest
