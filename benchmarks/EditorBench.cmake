# drissel-editor-bench: the message thread's share of one core with the editor open and every
# grain playing (EditorBench.cpp).
add_executable(drissel-editor-bench
    ${CMAKE_CURRENT_LIST_DIR}/EditorBench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BenchSignal.cpp)
target_link_libraries(drissel-editor-bench PRIVATE DrisselCode DrisselToolArguments)
target_compile_options(drissel-editor-bench PRIVATE -Wall -Wextra)
