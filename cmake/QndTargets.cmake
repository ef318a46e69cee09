# Every folder is one target built from the sources it holds; warnings are errors in our code.
# Clang would also flag the padding fields that keep boundary records at their layout.
function(qnd_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
                           $<$<CXX_COMPILER_ID:Clang>:-Wno-unused-private-field>)
endfunction()

# A static library made of every .cpp in the calling folder and in the subfolders named after
# PARTS (the parts of one target).
function(qnd_folder_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PARTS")
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(part ${arg_PARTS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${part}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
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
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# Compiles a string resource file (lines of "id<TAB>text", UTF-8, escapes \t \n \\) into a
# source that registers the table with the target's string resources when it is loaded.
function(qnd_string_resources target resource_file)
    get_filename_component(input ${resource_file} ABSOLUTE)
    get_filename_component(stem ${resource_file} NAME_WE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_strings.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND qnd_string_resource_compiler ${input} ${output}
        DEPENDS qnd_string_resource_compiler ${input}
        COMMENT "Compiling string resources ${resource_file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()

# Compiles a file's bytes into a source that registers them as the target's resource of that
# type ("XAML", or "#23" for HTML) and id when it is loaded.
function(qnd_file_resource target type id resource_file)
    get_filename_component(input ${resource_file} ABSOLUTE)
    string(REPLACE "#" "n" type_stem ${type})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${type_stem}_${id}_resource.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND qnd_file_resource_compiler ${type} ${id} ${input} ${output}
        DEPENDS qnd_file_resource_compiler ${input}
        COMMENT "Compiling resource ${resource_file}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
