#include "kestrel/discovery/yaml_file.h"

#include "kestrel/discovery/launcher_places.h"

bool read_yaml_file(const std::string& path, YAML::Node& document, std::string& problem) {
  std::string text;
  if (!read_small_file(path, text, problem)) return false;
  try {
    document = YAML::Load(text);
  } catch (const YAML::Exception& error) {
    // The parser counts lines from 0, people from 1.
    problem = "is not YAML: " + error.msg + " (line " + std::to_string(error.mark.line + 1) + ")";
    return false;
  }
  return true;
}

bool read_launcher_yaml(const std::string& path, YAML::Node& document, launcher_places& found) {
  std::string problem;
  ++found.files_read;
  if (read_yaml_file(path, document, problem)) return true;
  found.passed_over.push_back({path, problem});
  return false;
}

std::string yaml_text(const YAML::Node& node, const std::vector<const char*>& keys) {
  try {
    // reset() moves to the other node; "=" would write over this one's
    // content in the document.
    YAML::Node at;
    at.reset(node);
    for (const char* key : keys) {
      if (!at.IsMap()) return "";
      // The const operator only looks up, where the other could add the key. A missing key gives
      // an invalid node, whose next test throws and ends as empty below.
      at.reset(static_cast<const YAML::Node&>(at)[key]);
    }
    return at.IsScalar() ? at.Scalar() : "";
  } catch (const YAML::Exception&) {
    return "";
  }
}
