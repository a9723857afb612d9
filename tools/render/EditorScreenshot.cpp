#include "EditorScreenshot.h"

#include "editor/DREditor.h"
#include "editor/DRGrainsGrain.h"

namespace render
{
std::optional<juce::String> writeEditorScreenshot (DRProcessor& processor, const juce::File& target,
                                                   std::optional<int> width)
{
    // The editor opens at the stored width and stores the width it has; the stored one comes back.
    const auto storedWidth = processor.editorWidth;
    const juce::ScopeGuard restoreWidth { [&processor, storedWidth] { processor.editorWidth = storedWidth; } };
    if (width)
        processor.editorWidth = *width;

    DREditor editor (processor);

    // Each dot reads the last block's level on a tick of its own timer and glides there over
    // three paints; no message loop runs here, so both are driven by hand.
    for (auto& grain : editor.grainDisplay->grains)
        grain->timerCallback();

    juce::Image image;
    for (int paint = 0; paint < 3; ++paint)
        image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

    if (! target.getParentDirectory().createDirectory())
        return "cannot create the folder of \"" + target.getFullPathName() + "\"";

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream stream (temporary.getFile());
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            return "cannot write \"" + target.getFullPathName() + "\"";
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return "cannot replace \"" + target.getFullPathName() + "\"";
    return std::nullopt;
}
} // namespace render
