find_package(Threads REQUIRED)

# A stand-in for an outside library that is loaded at run time: every .cpp of source_dir, built
# as output_dir/<file_name>.so.
function(qnd_standin_library target source_dir file_name output_dir)
    file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/*.cpp)
    add_library(${target} MODULE ${sources})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE qnd_util Threads::Threads)
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${file_name}
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY ${output_dir})
    # Unique symbols would keep the library loaded after its last dlclose.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
    qnd_warnings(${target})
endfunction()
