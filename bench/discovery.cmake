# kestrel-cli where in a large generated home against find and grep over
# the same files, without and with the look-up's cache.
add_executable(discovery_bench ${CMAKE_CURRENT_LIST_DIR}/discovery_bench.cpp)
target_link_libraries(discovery_bench PRIVATE benchmark::benchmark)
target_include_directories(discovery_bench PRIVATE ${TOOLSET_SOURCE_ROOT})
target_compile_definitions(discovery_bench PRIVATE KESTREL_CLI_PROGRAM="$<TARGET_FILE:kestrel-cli>")
add_dependencies(discovery_bench kestrel-cli)
