// The editor's resources for its Qt windows: the tables of
// kestrel/resources/ with Qt's texts, pictures and sizes.
#pragma once

#include <QString>

#include "framework/frame_window.h"
#include "kestrel/resources/editor_resources.h"

// The string of that id, or an empty text.
QString load_string(int id);

// Menu, accelerators, toolbar with its pictures, string table, help text.
fw::frame_resources main_frame_resources();
