// Where the setup program finds its configuration: a file named on the
// command line as given; otherwise setup.ini, in any case of its letters
// (a package made on Windows may have SETUP.INI), in the current folder and
// then in the setup program's own folder, so that a package started from
// anywhere finds its configuration and the files beside it.
#pragma once

#include <string>
#include <vector>

struct config_request {
  std::string file;         // the name given, or DEFAULT_CONFIG
  bool given = false;       // named on the command line: read as given
  std::string program_dir;  // the setup program's folder; empty when unknown
};

struct config_location {
  // The file to read; empty when no folder looked in has one.
  std::string path;
  // The folder the files to install are found in: the one the
  // configuration was found in, or empty for the current folder.
  std::string package_dir;
  // The folders looked in, in order, as the user knows them.
  std::vector<std::string> searched;
};

config_location locate_config(const config_request& request);

// "Looked for setup.ini in /a/ and /b/." for the error box.
std::string searched_folders_text(const config_request& request,
                                  const config_location& location);
