# Start-up of the editor against a bare Qt main window.
if(TOOLSET_BUILD_GUI)
  add_executable(startup_probe_kestrel ${CMAKE_CURRENT_LIST_DIR}/startup_probe_kestrel.cpp)
  target_link_libraries(startup_probe_kestrel PRIVATE kestrel_gui)
  # Linked as the program is, its library functions exported by name.
  target_link_options(startup_probe_kestrel PRIVATE "LINKER:--dynamic-list=${KESTREL_EXPORTS}")
  add_executable(startup_probe_bare ${CMAKE_CURRENT_LIST_DIR}/startup_probe_bare.cpp)
  target_link_libraries(startup_probe_bare PRIVATE Qt6::Widgets)
  target_include_directories(startup_probe_bare PRIVATE ${TOOLSET_SOURCE_ROOT})
  # Not named *_bench: make bench runs the benchmark, which starts the probes.
  set_target_properties(startup_probe_kestrel startup_probe_bare PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/probes)

  add_executable(kestrel_startup_bench ${CMAKE_CURRENT_LIST_DIR}/kestrel_startup_bench.cpp)
  target_link_libraries(kestrel_startup_bench PRIVATE benchmark::benchmark)
  target_include_directories(kestrel_startup_bench PRIVATE ${TOOLSET_SOURCE_ROOT})
  target_compile_definitions(kestrel_startup_bench PRIVATE
    STARTUP_PROBE_KESTREL="$<TARGET_FILE:startup_probe_kestrel>"
    STARTUP_PROBE_BARE="$<TARGET_FILE:startup_probe_bare>"
    EXAMPLE_SAVEGAME="${TOOLSET_SOURCE_ROOT}/examples/redguard.sav")
  add_dependencies(kestrel_startup_bench startup_probe_kestrel startup_probe_bare)
endif()
