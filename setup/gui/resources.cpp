#include "setup/gui/resources.h"

QString load_string(int id) { return QString::fromLatin1(resource_text(id)); }

QString credit_line() { return QString::fromStdString(credit_text()); }
