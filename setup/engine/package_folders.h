// The folders a setup started from a setup package knows of: the folder the
// user started the package in ($SETUP_START_DIR), against which the folders
// the user types are taken, and the package's temporary folder
// ($SETUP_PACKAGE_TEMP_DIR), which is removed once the setup ends, so that
// nothing may be installed into it. Without a package both are the plain
// setup's: the current folder, and no temporary folder.
#pragma once

#include <string>

// The folder relative folders are taken against, without a separator at its
// end: $SETUP_START_DIR when it is absolute, else the current folder.
std::string start_folder();

// folder made absolute against the start folder, "." and ".." worked out.
std::string absolute_from_start(const std::string& folder);

// The package's temporary folder, absolute and without a separator at its
// end; empty when the setup was not started by a package.
std::string package_temporary_folder();

// True when the absolute folder is the package's temporary folder or lies
// below it, also through a symbolic link along the way.
bool inside_package_temporary(const std::string& folder);

// The error box's text for an install folder inside the temporary folder.
std::string inside_package_temporary_text(const std::string& folder);

// Where Browse... opens for the folder the page shows: its nearest part that
// exists, taken against the start folder; the home folder when no part of it
// exists or it lies in the package's temporary folder.
std::string browse_start_folder(const std::string& shown);
