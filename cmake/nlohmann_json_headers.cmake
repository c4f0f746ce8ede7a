# nlohmann-json for a cross build: Debian's headers, seen through a folder
# of their own. The headers sit in /usr/include/nlohmann, and /usr/include
# itself must never be searched by the cross compiler: its C library headers
# are Linux's, not mingw's.
set(toolset_json_include ${CMAKE_BINARY_DIR}/nlohmann-json-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json is missing: scripts/bootstrap installs nlohmann-json3-dev")
endif()
file(MAKE_DIRECTORY ${toolset_json_include})
file(CREATE_LINK /usr/include/nlohmann ${toolset_json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${toolset_json_include})
