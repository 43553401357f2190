# One static library per component directory; sources are picked up from the directory
# tree so that adding a class means adding its two files.
set(ZEB_COMPONENTS "" CACHE INTERNAL "")

function(zeb_component name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set(ZEB_COMPONENTS ${ZEB_COMPONENTS} ${name} CACHE INTERNAL "")
endfunction()

# tests/<component>/*.cpp become one GoogleTest binary per component, registered with CTest.
function(zeb_component_tests)
  foreach(name ${ZEB_COMPONENTS})
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
    if(tsrcs)
      add_executable(test_${name} ${tsrcs})
      target_link_libraries(test_${name} PRIVATE ${name} zeb_test_support GTest::gmock GTest::gtest_main)
      add_dependencies(test_${name} drumlin)
      gtest_discover_tests(test_${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES TIMEOUT 120 ENVIRONMENT "ZEB_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()
