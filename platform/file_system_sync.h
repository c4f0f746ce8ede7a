// Making what a program wrote survive a power cut, once per file system
// rather than once per file: after the sync every file and folder written
// there is on the disk, names and contents.
#pragma once

#include <string>
#include <vector>

// Syncs each file system that holds one of the folders, once however many
// of them it holds. A folder that is gone, or a file system that refuses,
// is passed over: false then, true when every one was synced.
bool sync_file_systems(const std::vector<std::string>& folders);
