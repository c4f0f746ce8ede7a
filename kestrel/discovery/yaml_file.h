// A launcher's .yml file read through yaml-cpp, whose exceptions end here.
#pragma once

#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

struct launcher_places;

// The document of a small .yml file; false with the reason (the parser's
// own, with its line) when it cannot be read or parsed.
bool read_yaml_file(const std::string& path, YAML::Node& document, std::string& problem);

// read_yaml_file for a launcher's reader: counts the file among those read
// and, when it cannot be read or parsed, lists it as passed over.
bool read_launcher_yaml(const std::string& path, YAML::Node& document, launcher_places& found);

// The text at the path of map keys below node (e.g. {"game", "exe"}), or
// empty when a step is missing or the value is not a text.
std::string yaml_text(const YAML::Node& node, const std::vector<const char*>& keys);
