# Load and save of savegames against durable copies of their bytes, and
# kestrel-cli list against cat.
add_executable(savegame_bench ${CMAKE_CURRENT_LIST_DIR}/savegame_bench.cpp)
target_link_libraries(savegame_bench PRIVATE kestrel_core test_support benchmark::benchmark)
target_compile_definitions(savegame_bench PRIVATE KESTREL_CLI_PROGRAM="$<TARGET_FILE:kestrel-cli>")
add_dependencies(savegame_bench kestrel-cli)
