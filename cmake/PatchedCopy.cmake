# Patched copies of pieces of the installed JUCE modules, made when the project is configured.
#
# drissel_patched_copy(<copy folder> PATCH <patch file> COPY <paths...> PATCHED <files...>)
#   copies each COPY path (a file or a folder, relative to the JUCE modules folder) into the copy
#   folder under the same relative path, and applies the patch there (paths in the patch are
#   relative to the copy folder). PATCHED names the files the patch changes: the installed
#   sources have CRLF line ends, the patches LF ones, so those files are converted first.
#   Every file copied is fingerprinted by name and content, the patch too: the copy is made
#   again whenever any of them changes (a header of a copied folder that the patch leaves alone
#   included), and a patch that no longer applies exactly stops the configure, so an update of
#   Debian's JUCE can never drop a fix silently nor leave a stale copy behind. What the copied
#   sources include from outside the copy is read from the installed modules.
#
# drissel_use_patched_source(<client target> <source> <copy folder>)
#   makes the framework's format target <client target> hand its plug-in the copy of <source>
#   (relative to the JUCE modules folder) instead of the installed one.

function(drissel_patched_copy copy)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PATCH" "COPY;PATCHED")
    file(RELATIVE_PATH patch_name "${PROJECT_SOURCE_DIR}" "${arg_PATCH}")

    set(inputs "${arg_PATCH}")
    foreach(path IN LISTS arg_COPY)
        if(IS_DIRECTORY "${JUCE_MODULES_DIR}/${path}")
            file(GLOB_RECURSE files LIST_DIRECTORIES false "${JUCE_MODULES_DIR}/${path}/*")
            list(SORT files)
            list(APPEND inputs ${files})
        else()
            list(APPEND inputs "${JUCE_MODULES_DIR}/${path}")
        endif()
    endforeach()
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})

    # Names and contents both, so that a file added, renamed or changed makes a new copy.
    set(fingerprint "")
    foreach(input IN LISTS inputs)
        file(SHA256 "${input}" hash)
        string(APPEND fingerprint "${hash} ${input}\n")
    endforeach()

    set(stamp "${copy}.stamp")
    set(previous "")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" previous)
    endif()
    if(previous STREQUAL fingerprint AND EXISTS "${copy}")
        return()
    endif()

    find_program(PATCH_EXECUTABLE patch)
    if(NOT PATCH_EXECUTABLE)
        message(FATAL_ERROR "${patch_name} needs the 'patch' program (scripts/install-deps.sh installs it)")
    endif()

    file(REMOVE_RECURSE "${copy}" "${stamp}")
    foreach(path IN LISTS arg_COPY)
        get_filename_component(parent "${copy}/${path}" DIRECTORY)
        file(COPY "${JUCE_MODULES_DIR}/${path}" DESTINATION "${parent}")
    endforeach()

    foreach(file IN LISTS arg_PATCHED)
        file(READ "${copy}/${file}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE "${copy}/${file}" "${text}")
    endforeach()

    # No fuzz: every line of context must match, or the fixes may land in the wrong place.
    execute_process(
        COMMAND "${PATCH_EXECUTABLE}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch -i "${arg_PATCH}"
        WORKING_DIRECTORY "${copy}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        file(REMOVE_RECURSE "${copy}")
        message(FATAL_ERROR "${patch_name} no longer applies to the JUCE sources in ${JUCE_MODULES_DIR}: "
                            "update the patch for this JUCE version.\n${output}")
    endif()

    file(WRITE "${stamp}" "${fingerprint}")
endfunction()

function(drissel_use_patched_source client_target source copy)
    set(original "${JUCE_MODULES_DIR}/${source}")
    get_target_property(sources ${client_target} INTERFACE_SOURCES)
    list(FIND sources "${original}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's ${client_target} target no longer lists ${original} "
                            "(it lists: ${sources}); cmake/PatchedCopy.cmake needs updating")
    endif()
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${copy}/${source}")
    set_property(TARGET ${client_target} PROPERTY INTERFACE_SOURCES ${sources})
endfunction()
