// The LV2 manifest must name the plug-in by an absolute URI under the vendor's address.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (Lv2Bundle, ManifestUsesTheConfiguredAbsoluteUri)
{
    const juce::File bundle (DRISSEL_LV2_BUNDLE);
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    ASSERT_TRUE (manifest.isNotEmpty()) << bundle.getFullPathName();

    const juce::String uri (DRISSEL_EXPECTED_LV2_URI);
    EXPECT_TRUE (uri.startsWith ("https://") || uri.startsWith ("http://"));
    EXPECT_TRUE (manifest.contains ("<" + uri + ">")) << manifest;
    EXPECT_FALSE (manifest.contains ("<Drissel>")) << manifest;

    const auto plugin = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    EXPECT_TRUE (plugin.contains ("<" + uri + ">"));
}
