add_executable(drissel-state-bench StateBench.cpp)
target_link_libraries(drissel-state-bench PRIVATE DrisselCode DrisselToolArguments)
target_compile_options(drissel-state-bench PRIVATE -Wall -Wextra)
