# kestrel-cli set with its backup against one durable copy of the file, whole
# processes, with the backup linked and with it copied.
add_executable(backup_bench ${CMAKE_CURRENT_LIST_DIR}/backup_bench.cpp)
target_link_libraries(backup_bench PRIVATE kestrel_core test_support benchmark::benchmark)
target_compile_definitions(backup_bench PRIVATE KESTREL_CLI_PROGRAM="$<TARGET_FILE:kestrel-cli>")
add_dependencies(backup_bench kestrel-cli)
