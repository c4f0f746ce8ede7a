# The Windows start-up benchmark's baseline program (run by
# bench/windows/startup_bench.sh under Wine against kestrel.exe).
add_executable(windows_bare_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
set_target_properties(windows_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_compile_definitions(windows_bare_window PRIVATE UNICODE _UNICODE)
