#pragma once

#include "EditorTestSupport.h"
#include "shell/DRParameterValues.h"
#include "MessagePump.h"

#include "editor/DREditor.h"

#include <memory>

namespace editortest
{
// An editor on the plug-in's processor, opened at a stored width. The about overlay's link
// records the pages it would open instead of starting a browser.
class WithEditor : public WithParameters
{
protected:
    DREditor& open (int storedWidth = 550)
    {
        processor.editorWidth = storedWidth;
        editor = std::make_unique<DREditor> (processor);
        // As a host shows it; hit tests find nothing in a hidden window.
        editor->setVisible (true);
        editor->about->openPage = [this] (const juce::URL& page) { openedPages.add (page.toString (false)); };
        return *editor;
    }

    // The value that "Pitch" and the other continuous parameters hold, in their own units.
    float plainValue (const juce::Identifier& id)
    {
        auto& p = parameter (id);
        return plainValueOf (p);
    }

    void setPlain (const juce::Identifier& id, float value)
    {
        auto& p = parameter (id);
        setPlainValue (p, value);
    }

    juce::StringArray openedPages;
    std::unique_ptr<DREditor> editor;
};
} // namespace editortest
