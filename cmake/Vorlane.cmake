# Helpers shared by the subsystems' build files.

# A static library of every .cpp in the given folders (picked up anew when files are added).
function(vorlane_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    # Nothing written yet: an interface library keeps the dependents linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# A program placed into the runnable tree at the given folder below dist/.
function(vorlane_program name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;DEST" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME "${ARG_OUTPUT_NAME}"
    RUNTIME_OUTPUT_DIRECTORY "${VORLANE_DIST}/${ARG_DEST}")
endfunction()

# Copies a folder of shipped data files into the runnable tree on every build.
function(vorlane_dist_data name src dest)
  if(NOT EXISTS "${src}")
    add_custom_target(${name})
    return()
  endif()
  add_custom_target(${name} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${VORLANE_DIST}/${dest}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${src}" "${VORLANE_DIST}/${dest}"
    COMMENT "Laying out ${dest}")
endfunction()
