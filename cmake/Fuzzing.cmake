# DRISSEL_FUZZ=ON (with clang) instruments the whole build, the JUCE modules included, for
# libFuzzer with the address and undefined-behaviour sanitizers, and builds the fuzz targets.
# Meant for a build folder of its own; scripts/fuzz.sh sets it up.

option(DRISSEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(DRISSEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "DRISSEL_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
