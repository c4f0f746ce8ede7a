#include "setup/gui/resources.h"

QString load_string(int id) { return QString::fromLatin1(setup_string(id)); }

QString credit_line() { return QString::fromStdString(credit_text()); }
