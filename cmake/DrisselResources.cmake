# Fonts and icons of the editor, compiled in as byte arrays so that nothing is read from disk
# at run time. The generated BinaryData.h is reachable from every target that links DrisselCode.

file(GLOB DRISSEL_ICON_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Resources/icons/*.svg")
set(DRISSEL_RESOURCE_FILES
    "${PROJECT_SOURCE_DIR}/Resources/Metropolis-Regular.otf"
    "${PROJECT_SOURCE_DIR}/Resources/Metropolis-Light.otf"
    ${DRISSEL_ICON_FILES})

juce_add_binary_data(DrisselResources SOURCES ${DRISSEL_RESOURCE_FILES})

# The arrays end up inside the plug-in's shared objects.
set_target_properties(DrisselResources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

# JUCE's generator only depends on its list of file names; an edited font or icon must
# regenerate the arrays too. The first generated file names the generator's command.
get_target_property(DRISSEL_RESOURCE_OUTPUTS DrisselResources SOURCES)
list(GET DRISSEL_RESOURCE_OUTPUTS 0 DRISSEL_FIRST_RESOURCE_OUTPUT)
add_custom_command(OUTPUT "${DRISSEL_FIRST_RESOURCE_OUTPUT}" APPEND DEPENDS ${DRISSEL_RESOURCE_FILES})

get_target_property(DRISSEL_RESOURCE_INCLUDES DrisselResources INTERFACE_INCLUDE_DIRECTORIES)

target_link_libraries(Drissel PRIVATE DrisselResources)
# Listed on Drissel itself because DrisselCode copies Drissel's include directories.
target_include_directories(Drissel PUBLIC ${DRISSEL_RESOURCE_INCLUDES})
