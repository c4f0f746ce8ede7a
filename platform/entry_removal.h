// Removal of one file or one empty folder, reached from a folder that is
// trusted as it stands through folders that must be real folders: a symbolic
// link met on the way is never followed, also when it was swapped in while
// the walk went on.
#pragma once

#include <string>
#include <vector>

enum class removal_result {
  removed,
  missing,      // the entry, or a folder on the way to it, is not there
  not_entered,  // a folder on the way is a symbolic link or not a folder
  failed,       // the system refused; error holds its error number
};

struct removal {
  removal_result result = removal_result::failed;
  int error = 0;
};

// Opens base (links followed), then each of names but the last as a real
// folder below the one before, and removes the last name there: a file (or a
// link, itself) when folder is false; an empty folder when folder is true,
// or the link itself when the name is now a symbolic link. names is not empty.
removal remove_entry(const std::string& base, const std::vector<std::string>& names, bool folder);
