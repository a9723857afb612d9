# The plug-in's code in two layers, each a library of its own:
#   DrisselEngine  Source/engine/, the real-time signal path, on JUCE's core, audio and dsp
#                  modules alone (DrisselAudioModules); no processor, no GUI
#   Drissel        Source/shell/ and Source/editor/ (the processor and its window, which need
#                  each other), the plug-in formats' shared code, with the rest of JUCE
# Programs link DrisselCode for the whole plug-in, or DrisselEngine for the engine alone.
# cmake/DrisselJuceModules.cmake says where the JUCE modules are compiled.

include(${CMAKE_CURRENT_LIST_DIR}/DrisselJuceModules.cmake)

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

if(TARGET Drissel_Standalone)
    # The program's own entry point and application (Source/shell/standalone/): --help, a
    # word instead of a crash without a display, a file name in the save dialog.
    target_sources(Drissel_Standalone PRIVATE "${PROJECT_SOURCE_DIR}/Source/shell/standalone/DRStandaloneApp.cpp")
    set_source_files_properties("${PROJECT_SOURCE_DIR}/Source/shell/standalone/DRStandaloneApp.cpp"
        PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra")
    target_compile_definitions(Drissel_Standalone PRIVATE
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
    target_link_libraries(Drissel_Standalone PRIVATE X11)
endif()

if(TARGET Drissel_LV2)
    # Hosts file an LV2 plug-in by its class. Drissel plays back pieces of the last second it
    # heard, after a delay, with feedback: of LV2's classes, that is a delay.
    target_compile_definitions(Drissel_LV2 PRIVATE JucePlugin_LV2Class="lv2:DelayPlugin")
endif()

file(GLOB DRISSEL_ENGINE_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/Source/engine/*.cpp"
    "${PROJECT_SOURCE_DIR}/Source/engine/*.h")
file(GLOB DRISSEL_PLUGIN_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/Source/shell/*.cpp"
    "${PROJECT_SOURCE_DIR}/Source/shell/*.h"
    "${PROJECT_SOURCE_DIR}/Source/editor/*.cpp"
    "${PROJECT_SOURCE_DIR}/Source/editor/*.h")
set(DRISSEL_SOURCES ${DRISSEL_ENGINE_SOURCES} ${DRISSEL_PLUGIN_SOURCES})

add_library(DrisselEngine STATIC ${DRISSEL_ENGINE_SOURCES})
set_target_properties(DrisselEngine PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
target_include_directories(DrisselEngine PUBLIC "${PROJECT_SOURCE_DIR}/Source")
target_link_libraries(DrisselEngine PUBLIC DrisselAudioModules)

target_sources(Drissel PRIVATE ${DRISSEL_PLUGIN_SOURCES})
include(cmake/DrisselResources.cmake)

# Our own code is held to -Wall -Wextra; the JUCE module sources in the same targets are not ours.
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
set_source_files_properties(
    "${PROJECT_SOURCE_DIR}/Source/engine/DRPlayhead.cpp"
    "${PROJECT_SOURCE_DIR}/Source/engine/DRVoiceKernels.cpp"
    PROPERTIES COMPILE_OPTIONS "${DRISSEL_OWN_OPTIONS};-fno-math-errno;-ffp-contract=off")

# The blends and the grain sum's scalings multiply and add in one pass what the framework did
# in separate ones; fused, they would no longer give its samples to the bit where the target
# has fused multiply-adds.
set_source_files_properties(
    "${PROJECT_SOURCE_DIR}/Source/engine/DRDryWetBlend.cpp"
    "${PROJECT_SOURCE_DIR}/Source/engine/DROutputChain.cpp"
    PROPERTIES COMPILE_OPTIONS "${DRISSEL_OWN_OPTIONS};-ffp-contract=off")

target_include_directories(Drissel PUBLIC "${PROJECT_SOURCE_DIR}/Source")

set_target_properties(Drissel PROPERTIES DRISSEL_COMPILES_JUCE_MODULES "${DRISSEL_OTHER_JUCE_MODULES}")

target_compile_definitions(Drissel
    PUBLIC
        # Debian's JUCE falls back to the bare product name, which LV2 hosts refuse as a URI.
        JucePlugin_LV2URI="${DRISSEL_LV2_URI}"
        DRISSEL_VENDOR_URL="${DRISSEL_VENDOR_URL}"
        DRISSEL_VENDOR_EMAIL="${DRISSEL_VENDOR_EMAIL}")

target_link_libraries(Drissel
    PRIVATE
        juce::juce_audio_utils
    PUBLIC
        DrisselEngine)

# What a program needs to use the plug-in's code: the archives, and the include paths and
# definitions Drissel was compiled with (the plug-in's JucePlugin_ settings among them).
add_library(DrisselCode INTERFACE)
target_link_libraries(DrisselCode INTERFACE Drissel)
target_include_directories(DrisselCode INTERFACE
    "$<TARGET_PROPERTY:Drissel,INCLUDE_DIRECTORIES>")
target_compile_definitions(DrisselCode INTERFACE
    "$<TARGET_PROPERTY:Drissel,COMPILE_DEFINITIONS>")
