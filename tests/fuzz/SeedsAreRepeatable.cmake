# Writes the seed states twice and fails unless both runs wrote the same bytes, so that writing
# them over the committed corpus changes nothing until the state format does.
#   cmake -DWRITER=<drissel-state-seeds> -DFOLDER=<scratch folder> -P SeedsAreRepeatable.cmake
file(REMOVE_RECURSE "${FOLDER}")
foreach(run first second)
    execute_process(COMMAND "${WRITER}" "${FOLDER}/${run}" RESULT_VARIABLE result OUTPUT_QUIET)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "drissel-state-seeds failed: ${result}")
    endif()
endforeach()

file(GLOB seeds RELATIVE "${FOLDER}/first" "${FOLDER}/first/*")
list(LENGTH seeds count)
if(count EQUAL 0)
    message(FATAL_ERROR "no seeds written")
endif()
foreach(seed IN LISTS seeds)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/first/${seed}" "${FOLDER}/second/${seed}"
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${seed} differs between two runs")
    endif()
endforeach()
