# The game's libraries register their component and asset types from static objects, so
# they are always linked whole (every object file kept).
set(GAME_LIBRARIES platform core vehicle level screens services)

function(game_link target scope)
  set(items)
  foreach(lib ${ARGN})
    if(lib IN_LIST GAME_LIBRARIES)
      list(APPEND items "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND items "${lib}")
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${items})
endfunction()

# game_library(NAME DEPS...): one static library from every .cpp below the calling folder.
function(game_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(GAME_LIBRARY_EXCLUDE)  # a folder that builds a library of its own
    list(FILTER sources EXCLUDE REGEX "^${GAME_LIBRARY_EXCLUDE}")
  endif()
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "namespace { [[maybe_unused]] int ${name}_empty = 0; }\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  game_link(${name} PUBLIC ${ARGN})
endfunction()

# game_tests(NAME FOLDER LIBS...): one GoogleTest executable from every .cpp below tests/FOLDER.
function(game_tests name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  game_link(${name} PRIVATE ${ARGN})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT "GAME_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
