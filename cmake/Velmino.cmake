# Helpers shared by the folder CMakeLists.

set(VELMINO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# velmino_library(<folder> [DEPENDS targets...]): one static library velmino_<folder> made of every
# .cpp in the current source folder. A folder without sources yet defines no target.
function(velmino_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(velmino_${folder} STATIC ${sources} ${headers})
  target_include_directories(velmino_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(velmino_${folder} PRIVATE ${VELMINO_WARNINGS})
  target_compile_definitions(velmino_${folder} PUBLIC QT_NO_KEYWORDS)
  target_link_libraries(velmino_${folder} PUBLIC ${ARG_DEPENDS})
endfunction()

# velmino_tests(<folder> [DEPENDS targets...]): one GoogleTest program velmino_tests_<folder> made of
# every test_*.cpp of the current folder; each test case becomes a CTest test.
function(velmino_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(velmino_tests_${folder} ${sources})
  target_compile_options(velmino_tests_${folder} PRIVATE ${VELMINO_WARNINGS})
  target_link_libraries(velmino_tests_${folder} PRIVATE velmino_test_main ${ARG_DEPENDS})
  gtest_discover_tests(velmino_tests_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
