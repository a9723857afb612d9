# DRISSEL_SANITIZER=thread instruments the whole build with ThreadSanitizer, the JUCE modules
# included, so that races between the audio thread and the threads that change parameters or
# read the grain levels are seen wherever they happen. Meant for a build folder of its own.
#
# JUCE adds -O3 to Release and -O0 to Debug builds after these options; use another build type
# (RelWithDebInfo) to keep -O1, which keeps the reports' stacks readable and the run fast enough.

set(DRISSEL_SANITIZER "" CACHE STRING "Sanitizer for the whole build: empty (none) or thread")
set_property(CACHE DRISSEL_SANITIZER PROPERTY STRINGS "" thread)

if(DRISSEL_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -g -O1)
    add_link_options(-fsanitize=thread)
elseif(NOT DRISSEL_SANITIZER STREQUAL "")
    message(FATAL_ERROR "DRISSEL_SANITIZER: unknown sanitizer '${DRISSEL_SANITIZER}' (known: thread)")
endif()
