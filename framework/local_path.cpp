#include "framework/local_path.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QStringList>
#include <QUrl>

namespace fw {

namespace {

constexpr QChar REPLACEMENT(0xFFFD);

// The entry of folder whose name reads as name, when exactly one does.
std::string entry_reading_as(const std::string& folder, const QString& name) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? std::string(".") : folder, error);
  std::string found;
  int matches = 0;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string entry = entries->path().filename().string();
    if (QFile::decodeName(QByteArray::fromStdString(entry)) == name) {
      found = entry;
      ++matches;
    }
  }
  return matches == 1 ? found : std::string();
}

}  // namespace

QString path_text(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string local_path(const QString& path) {
  if (!path.contains(REPLACEMENT)) return QFile::encodeName(path).toStdString();
  std::string bytes;
  const QStringList parts = path.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) bytes += '/';
    const QString& part = parts[i];
    std::string entry;
    if (part.contains(REPLACEMENT)) entry = entry_reading_as(i > 0 ? bytes : std::string(), part);
    bytes += entry.empty() ? QFile::encodeName(part).toStdString() : entry;
  }
  return bytes;
}

std::string local_path(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace fw
