# The VST3 plug-in is built from a copy of the installed JUCE plug-in client with the fixes in
# cmake/patches/juce-vst3-wrapper.patch (the patch says what they are). The copy is made when
# the project is configured, again whenever the patch or the installed sources change; a patch
# that no longer applies exactly stops the configure, so an update of Debian's JUCE can never
# drop the fixes silently. Only the wrapper's own translation unit is compiled from the copy;
# the rest of JUCE is the installed one.

set(_wrapper_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-vst3-wrapper.patch")
set(_wrapper_copy "${CMAKE_BINARY_DIR}/juce-vst3-wrapper")
set(_wrapper_patched_files
    juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    juce_audio_processors/format_types/juce_VST3Common.h)

set(_wrapper_inputs "${_wrapper_patch}")
foreach(_file IN LISTS _wrapper_patched_files)
    list(APPEND _wrapper_inputs "${JUCE_MODULES_DIR}/${_file}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_wrapper_inputs})

set(_wrapper_fingerprint "")
foreach(_input IN LISTS _wrapper_inputs)
    file(SHA256 "${_input}" _hash)
    string(APPEND _wrapper_fingerprint "${_hash}\n")
endforeach()

set(_wrapper_stamp "${_wrapper_copy}.stamp")
set(_wrapper_previous "")
if(EXISTS "${_wrapper_stamp}")
    file(READ "${_wrapper_stamp}" _wrapper_previous)
endif()

if(NOT _wrapper_previous STREQUAL _wrapper_fingerprint OR NOT EXISTS "${_wrapper_copy}")
    find_program(PATCH_EXECUTABLE patch)
    if(NOT PATCH_EXECUTABLE)
        message(FATAL_ERROR "The VST3 wrapper needs the 'patch' program (scripts/install-deps.sh installs it)")
    endif()

    file(REMOVE_RECURSE "${_wrapper_copy}" "${_wrapper_stamp}")
    file(COPY "${JUCE_MODULES_DIR}/juce_audio_plugin_client" DESTINATION "${_wrapper_copy}")
    file(COPY "${JUCE_MODULES_DIR}/juce_audio_processors/format_types/juce_VST3Common.h"
         DESTINATION "${_wrapper_copy}/juce_audio_processors/format_types")

    # The installed sources have CRLF line ends, the patch in the repository LF ones.
    foreach(_file IN LISTS _wrapper_patched_files)
        file(READ "${_wrapper_copy}/${_file}" _text)
        string(REPLACE "\r\n" "\n" _text "${_text}")
        file(WRITE "${_wrapper_copy}/${_file}" "${_text}")
    endforeach()

    # No fuzz: every line of context must match, or the fixes may land in the wrong place.
    execute_process(
        COMMAND "${PATCH_EXECUTABLE}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
                -i "${_wrapper_patch}"
        WORKING_DIRECTORY "${_wrapper_copy}"
        RESULT_VARIABLE _result
        OUTPUT_VARIABLE _output
        ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0)
        file(REMOVE_RECURSE "${_wrapper_copy}")
        message(FATAL_ERROR "cmake/patches/juce-vst3-wrapper.patch no longer applies to the JUCE "
                            "sources in ${JUCE_MODULES_DIR}: update the patch for this JUCE version.\n"
                            "${_output}")
    endif()

    file(WRITE "${_wrapper_stamp}" "${_wrapper_fingerprint}")
endif()

# The plug-in client's VST3 target hands its one source to Drissel_VST3; it now hands the copy.
set(_original_source "${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
get_target_property(_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND _client_sources "${_original_source}" _index)
if(_index EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 client target no longer lists ${_original_source} "
                        "(it lists: ${_client_sources}); cmake/PatchedPluginClient.cmake needs updating")
endif()
list(REMOVE_AT _client_sources ${_index})
list(INSERT _client_sources ${_index} "${_wrapper_copy}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${_client_sources})

# The wrapper includes juce_VST3Common.h by its module path; the copy must be found first.
target_include_directories(Drissel_VST3 BEFORE PRIVATE "${_wrapper_copy}")
