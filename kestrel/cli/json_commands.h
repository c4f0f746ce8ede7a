// kestrel-cli's commands on the items as JSON (Debian's nlohmann-json):
// export, import and diff. An item is {"index": 0, "label": ..., "total": N,
// "max": N, "count": N, "unknown": N}; a file's items are {"file": ...,
// "items": [...]}.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CRGSaveGame;

// export FILE
int export_items_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// import [--wait SECONDS] [--no-backup] FILE JSON (JSON a file, or - for
// standard input)
int import_items_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// diff A B: 0 the items are the same, 1 they differ, 2 trouble.
int diff_items_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Applies the changes that text (export's form) names to the savegame's
// items, all or none: false with problem set to the place and the reason
// ("items[2].weight: no such field") and the savegame unchanged.
bool apply_item_changes(const std::string& text, CRGSaveGame& savegame, std::string& problem);
