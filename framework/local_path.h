// Paths between Qt's texts and the file system's bytes. A file name need
// not be UTF-8, and a QString cannot hold bytes that are not: "\xff.sav"
// becomes U+FFFD ".sav" on the way in and never comes back. So the
// program keeps every path as its bytes (std::string) and turns only what
// the user reads, types or picks into text and back.
#pragma once

#include <string>

#include <QString>

class QUrl;

namespace fw {

// A path as the user reads it; bytes that are not UTF-8 show as U+FFFD.
QString path_text(const std::string& path);

// The bytes of a path that a Qt dialog or a typed text gives. A component
// that holds U+FFFD (a name that is not UTF-8, as a dialog lists it) is the
// one entry of its folder that reads as the same text; with none or more
// than one, it stays as written, a name that opens nothing.
std::string local_path(const QString& path);

// The bytes of a local file's URL (a dropped file): its path's percent
// escapes decoded as bytes, so that a name that is not UTF-8 arrives whole.
std::string local_path(const QUrl& url);

}  // namespace fw
