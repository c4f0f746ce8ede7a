# The setup engine's install against a plain std::filesystem copy.
add_executable(setup_bench ${CMAKE_CURRENT_LIST_DIR}/setup_bench.cpp)
target_link_libraries(setup_bench PRIVATE setup_core benchmark::benchmark)
target_compile_definitions(setup_bench PRIVATE SETUP_CLI_PROGRAM="$<TARGET_FILE:setup-cli>")
add_dependencies(setup_bench setup-cli)
