// The setup program's resources for its Qt windows: the tables of
// setup/resources/ with Qt's texts.
#pragma once

#include <QString>

#include "setup/resources/setup_resources.h"

// The string of that id, or an empty text.
QString load_string(int id);

// The credit line at the bottom of the background window.
QString credit_line();
