# The Windows plug-in, cross-built with mingw-w64 (cmake/toolchains/mingw-w64-x86_64.cmake).
# Only the VST3 format is built; the static image libraries come from
# scripts/windows-image-libs.sh, handed in through CMAKE_FIND_ROOT_PATH.

# Debian's JUCE compiles its image loaders (juce_graphics, compiled in Drissel) against system
# libpng, libjpeg and zlib; here they are static mingw builds, so that no DLL but Windows' own
# travels with the plug-in.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# JUCE's graphics module says with a #warning on every mingw-w64 build that it draws text without
# DirectWrite there: known, and not ours to mend, so it does not stand among our warnings.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
    TARGET_DIRECTORY Drissel PROPERTIES COMPILE_OPTIONS -Wno-cpp)

target_include_directories(Drissel BEFORE PRIVATE "${CMAKE_CURRENT_LIST_DIR}/windows/include")
target_link_libraries(Drissel PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)

target_compile_definitions(DrisselJuceSettings INTERFACE
    # Debian's FLAC and Ogg Vorbis codecs are built against system libraries that have no
    # Windows counterpart here; the plug-in reads and writes WAV only.
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

# The bundle ships stripped. The full symbol table is kept beside the build, in symbols/, for
# reading crash reports (the DLL names it by a debug link) and for the check that no hosting
# code is linked in.
set(DRISSEL_WINDOWS_SYMBOLS "${CMAKE_BINARY_DIR}/symbols/Drissel.vst3.debug")
add_custom_command(TARGET Drissel_VST3 POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/symbols"
    COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:Drissel_VST3>" "${DRISSEL_WINDOWS_SYMBOLS}"
    COMMAND "${CMAKE_STRIP}" --strip-unneeded "$<TARGET_FILE:Drissel_VST3>"
    COMMAND "${CMAKE_OBJCOPY}" "--add-gnu-debuglink=${DRISSEL_WINDOWS_SYMBOLS}" "$<TARGET_FILE:Drissel_VST3>"
    VERBATIM)

if(DRISSEL_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests/vst3host)
    add_subdirectory(tests/windows)
endif()
