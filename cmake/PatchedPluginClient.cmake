# The plug-in formats are built from patched copies of the installed JUCE plug-in client
# (cmake/PatchedCopy.cmake says how the copies are made and kept up to date). Only each
# format's own translation unit is compiled from its copy; the rest of JUCE is the installed one.
include(${CMAKE_CURRENT_LIST_DIR}/PatchedCopy.cmake)

# The VST3 wrapper, with the fixes in cmake/patches/juce-vst3-wrapper.patch (the patch says
# what they are).
set(_wrapper_copy "${CMAKE_BINARY_DIR}/juce-vst3-wrapper")
drissel_patched_copy("${_wrapper_copy}"
    PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper.patch"
    COPY juce_audio_plugin_client juce_audio_processors/format_types/juce_VST3Common.h
    PATCHED juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp juce_audio_processors/format_types/juce_VST3Common.h)
drissel_use_patched_source(juce_audio_plugin_client_VST3
    juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp "${_wrapper_copy}")
# The wrapper includes juce_VST3Common.h by its module path; the copy must be found first.
target_include_directories(Drissel_VST3 BEFORE PRIVATE "${_wrapper_copy}")

# The LV2 client, with the changes in cmake/patches/juce-lv2-client.patch: parameters as
# control ports that the host learns every value of, menus with the right values, units, and
# the plug-in's class (JucePlugin_LV2Class) and e-mail address as LV2 hosts read them.
if(TARGET Drissel_LV2)
    set(_lv2_copy "${CMAKE_BINARY_DIR}/juce-lv2-client")
    drissel_patched_copy("${_lv2_copy}"
        PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce-lv2-client.patch"
        COPY juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp juce_audio_plugin_client/LV2
        PATCHED juce_audio_plugin_client/LV2/juce_LV2_Client.cpp)
    drissel_use_patched_source(juce_audio_plugin_client_LV2
        juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp "${_lv2_copy}")
    # The tests build a second LV2 bundle from it (tests/lv2host/programs/).
    set(DRISSEL_LV2_CLIENT_SOURCE "${_lv2_copy}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp")
endif()
