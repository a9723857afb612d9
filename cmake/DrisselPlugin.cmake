# The plug-in and the one library that holds all of Source/ together with the JUCE modules.
# Every program of the project (the plug-in formats, tests, tools, benchmarks) links that
# library through DrisselCode, so JUCE compiles once per configuration.

juce_add_plugin(Drissel
    PRODUCT_NAME "Drissel"
    COMPANY_NAME "Pellwick"
    COMPANY_WEBSITE "${DRISSEL_VENDOR_URL}"
    COMPANY_EMAIL "${DRISSEL_VENDOR_EMAIL}"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE Pwck
    PLUGIN_CODE Drsl
    FORMATS ${DRISSEL_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx
    LV2URI "${DRISSEL_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The VST3 wrapper and the LV2 client are compiled from patched copies of JUCE's.
include(cmake/PatchedPluginClient.cmake)

if(TARGET Drissel_LV2)
    # Hosts file an LV2 plug-in by its class. Drissel plays back pieces of the last second it
    # heard, after a delay, with feedback: of LV2's classes, that is a delay.
    target_compile_definitions(Drissel_LV2 PRIVATE JucePlugin_LV2Class="lv2:DelayPlugin")
endif()

file(GLOB_RECURSE DRISSEL_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/Source/*.cpp"
    "${PROJECT_SOURCE_DIR}/Source/*.h")
target_sources(Drissel PRIVATE ${DRISSEL_SOURCES})
include(cmake/DrisselResources.cmake)

# Our own code is held to -Wall -Wextra; the JUCE module sources in the same target are not ours.
set(DRISSEL_OWN_OPTIONS -Wall -Wextra)
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # mingw-w64's GCC does not keep the stack 32-byte aligned for spilled AVX registers yet
    # spills them with aligned moves. The assembler writes every such move unaligned, which
    # makes the AVX2 loops chosen at run time safe on Windows too.
    list(APPEND DRISSEL_OWN_OPTIONS -Wa,-muse-unaligned-vector-move)
    set_source_files_properties(${DRISSEL_SOURCES} PROPERTIES COMPILE_DEFINITIONS DRISSEL_UNALIGNED_VECTOR_MOVES=1)
endif()
set_source_files_properties(${DRISSEL_SOURCES} PROPERTIES COMPILE_OPTIONS "${DRISSEL_OWN_OPTIONS}")

# The voices' window loops take square roots; nothing reads errno, and without it GCC
# vectorises them (sqrtps) instead of calling sqrtf sample by sample. GCC must not fuse
# multiplies and adds on its own there: it fused them in some copies of a loop and not in
# others (a vectorised body and its scalar remainder), so a voice's sum changed in its last bit
# with the length of the blocks it was asked for. The code fuses them itself where it wants.
set_source_files_properties("${PROJECT_SOURCE_DIR}/Source/engine/DRPlayhead.cpp"
    PROPERTIES COMPILE_OPTIONS "${DRISSEL_OWN_OPTIONS};-fno-math-errno;-ffp-contract=off")

target_include_directories(Drissel PUBLIC "${PROJECT_SOURCE_DIR}/Source")

target_compile_definitions(Drissel
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # Debian's JUCE falls back to the bare product name, which LV2 hosts refuse as a URI.
        JucePlugin_LV2URI="${DRISSEL_LV2_URI}"
        DRISSEL_VENDOR_URL="${DRISSEL_VENDOR_URL}"
        DRISSEL_VENDOR_EMAIL="${DRISSEL_VENDOR_EMAIL}")

target_link_libraries(Drissel
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        # Debian's JUCE compiles its FLAC and Ogg Vorbis codecs against the system libraries
        $<TARGET_NAME_IF_EXISTS:PkgConfig::CODECS>
    PUBLIC
        juce::juce_recommended_config_flags)

# What a program needs to use the library: the archive, and the include paths and
# definitions the library was compiled with, without compiling the JUCE modules again.
add_library(DrisselCode INTERFACE)
target_link_libraries(DrisselCode INTERFACE Drissel)
target_include_directories(DrisselCode INTERFACE
    "$<TARGET_PROPERTY:Drissel,INCLUDE_DIRECTORIES>")
target_compile_definitions(DrisselCode INTERFACE
    "$<TARGET_PROPERTY:Drissel,COMPILE_DEFINITIONS>")
