# Where the JUCE modules are compiled. JUCE's module targets hand their sources to every target
# that links them; here each module's sources go only into the one library that names the module
# in its DRISSEL_COMPILES_JUCE_MODULES property. Every other target that links a module gets its
# headers, definitions and system libraries alone, so each module is compiled once per
# configuration and no binary holds a module twice.
#
# Two libraries compile them:
#   DrisselAudioModules  the modules the engine may use (DRISSEL_ENGINE_JUCE_MODULES)
#   Drissel              every other module, with the plug-in's own code (DrisselPlugin.cmake)

# juce_dsp depends on juce_audio_formats, which the engine uses only to write a frozen capture
# as WAV; nothing of the processors', devices' or GUI modules belongs in the engine.
set(DRISSEL_ENGINE_JUCE_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)

get_property(DRISSEL_ALL_JUCE_MODULES GLOBAL PROPERTY _juce_module_names)
if(NOT DRISSEL_ALL_JUCE_MODULES)
    message(FATAL_ERROR "JUCE no longer lists its modules in _juce_module_names; "
                        "cmake/DrisselJuceModules.cmake needs updating for this JUCE version")
endif()
set(DRISSEL_OTHER_JUCE_MODULES ${DRISSEL_ALL_JUCE_MODULES})
list(REMOVE_ITEM DRISSEL_OTHER_JUCE_MODULES ${DRISSEL_ENGINE_JUCE_MODULES})

foreach(module IN LISTS DRISSEL_ALL_JUCE_MODULES)
    get_target_property(sources ${module} INTERFACE_SOURCES)
    if(sources)
        set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES
            "$<$<IN_LIST:${module},$<TARGET_PROPERTY:DRISSEL_COMPILES_JUCE_MODULES>>:${sources}>")
    endif()
endforeach()

# The settings every translation unit that sees a JUCE header must share.
add_library(DrisselJuceSettings INTERFACE)
target_compile_definitions(DrisselJuceSettings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    # The Standalone program offers JACK where a JACK or PipeWire server runs (the framework
    # loads libjack when it looks for one; the headers come from libjack-jackd2-dev).
    $<$<PLATFORM_ID:Linux>:JUCE_JACK=1>)
target_link_libraries(DrisselJuceSettings INTERFACE juce::juce_recommended_config_flags)

add_library(DrisselAudioModules STATIC)
set_target_properties(DrisselAudioModules PROPERTIES
    DRISSEL_COMPILES_JUCE_MODULES "${DRISSEL_ENGINE_JUCE_MODULES}"
    # Linked into the plug-ins' shared objects.
    POSITION_INDEPENDENT_CODE TRUE)
target_link_libraries(DrisselAudioModules
    PUBLIC
        juce::juce_dsp
        DrisselJuceSettings
        # Debian's JUCE compiles its FLAC and Ogg Vorbis codecs against the system libraries
        $<TARGET_NAME_IF_EXISTS:PkgConfig::CODECS>)
