# cmake -DFOLDER=<folder> -P CheckEngineIncludes.cmake
# Fails, naming file and line, when a source in the folder includes anything above the engine:
# a header of the shell or the editor (any quoted include outside engine/), the generated
# resources, or a JUCE module other than those the engine is built on. Headers of the C++
# library and of the compiler (<cmath>, <immintrin.h>) are fine.

set(allowed_modules juce_core juce_audio_basics juce_audio_formats juce_dsp)

file(GLOB sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
if(NOT sources)
    message(FATAL_ERROR "no sources in ${FOLDER}")
endif()

set(findings "")
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    # One list item per line: what CMake would read as list syntax goes first.
    file(READ "${source}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(quoted "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_2}")
        set(refused FALSE)
        if(quoted STREQUAL "\"")
            if(NOT header MATCHES "^engine/")
                set(refused TRUE)
            endif()
        elseif(header MATCHES "^(juce_[a-z_]+)/")
            list(FIND allowed_modules "${CMAKE_MATCH_1}" index)
            if(index EQUAL -1)
                set(refused TRUE)
            endif()
        elseif(header MATCHES "^(JuceHeader|BinaryData)\\.h$")
            set(refused TRUE)
        endif()
        if(refused)
            string(APPEND findings "  ${name}:${number}: ${header}\n")
        endif()
    endforeach()
endforeach()

if(findings)
    message(FATAL_ERROR "The engine includes what lies above it (it may use ${allowed_modules}):\n${findings}")
endif()
message(STATUS "${FOLDER}: the engine includes nothing above it")
