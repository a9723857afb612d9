# 64-bit Windows with Debian's mingw-w64. The posix thread model, because JUCE relies on
# std::mutex and std::condition_variable, which the win32 model of this GCC lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRISSEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRISSEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRISSEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRISSEL_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${DRISSEL_MINGW_TRIPLE}-objdump)
set(CMAKE_OBJCOPY ${DRISSEL_MINGW_TRIPLE}-objcopy)
set(CMAKE_STRIP ${DRISSEL_MINGW_TRIPLE}-strip)
set(CMAKE_NM ${DRISSEL_MINGW_TRIPLE}-nm)

# Libraries and headers come from the mingw-w64 tree and the project's own dependency prefix;
# programs (juceaide among them) and CMake packages (JUCE's own) from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${DRISSEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Nothing but Windows' own DLLs may sit beside the plug-in: the C++ runtime, libgcc,
# winpthread and zlib are linked in.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# JUCE's own CMake package, with the native juceaide it runs while building, is installed for
# the build machine's architecture.
list(APPEND CMAKE_PREFIX_PATH "/usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake")
