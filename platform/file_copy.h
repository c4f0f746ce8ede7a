// Each system's file copy, of which filecopy.h's copies are made: synced
// says whether the copy is flushed to disk, with its name, before it
// returns. Only the platform's own sources call it.
#pragma once

#include "platform/filecopy.h"

bool copy_file(const char* source, const char* destination, bool synced,
               const copy_progress& progress, on_taken_name taken, const before_naming& naming,
               made_copy* made = nullptr);
