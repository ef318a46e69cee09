# Every folder is one target built from the sources it holds; warnings are errors in our code.
function(qnd_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A static library made of every .cpp in the calling folder.
function(qnd_folder_library target)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    qnd_warnings(${target})
endfunction()

# A test executable made of every .cpp in the calling folder, one CTest case per test.
function(qnd_folder_tests target)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    qnd_warnings(${target})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
