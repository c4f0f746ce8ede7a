# The setup package's install against tar, its making against makeself.
if(TOOLSET_PACKAGE_PROGRAMS)
  add_executable(setup_package_bench ${CMAKE_CURRENT_LIST_DIR}/setup_package_bench.cpp)
  target_include_directories(setup_package_bench PRIVATE ${TOOLSET_SOURCE_ROOT})
  target_link_libraries(setup_package_bench PRIVATE benchmark::benchmark)
  target_compile_definitions(setup_package_bench PRIVATE
    SETUP_PACK_SCRIPT="${TOOLSET_SOURCE_ROOT}/scripts/setup-pack"
    PACKAGE_PROGRAMS="${TOOLSET_PACKAGE_PROGRAMS}")
  add_dependencies(setup_package_bench setup-package-programs)
endif()
