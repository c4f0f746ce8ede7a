# Load and save of a savegame of about 1 MB against a plain copy of its bytes.
add_executable(savegame_bench ${CMAKE_CURRENT_LIST_DIR}/savegame_bench.cpp)
target_link_libraries(savegame_bench PRIVATE kestrel_core testing benchmark::benchmark)
