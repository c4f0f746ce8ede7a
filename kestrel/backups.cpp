#include "kestrel/backups.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/clock.h"
#include "platform/dirs.h"
#include "platform/file_system_sync.h"
#include "platform/filecopy.h"
#include "platform/runtime_errors.h"
#include "platform/special_dirs.h"
#include "platform/stdio_file.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

constexpr char BACKUP_EXTENSION[] = ".sav";
// Before the extension in the name of a savegame's first backup.
constexpr char FIRST_MARK[] = "-first";
// "20261225T132834.123Z": the name's time, to the millisecond.
constexpr std::size_t STAMP_LENGTH = 20;
// The longest name of a folder on the usual file systems, in bytes.
constexpr std::size_t FOLDER_NAME_MAX = 255;

// FNV-1a: a short, stable hash of the full path tells apart two savegames
// with the same slot and file name in different game folders.
std::uint32_t path_hash(const std::string& path) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long days_from_civil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

std::string stamp_of(std::chrono::system_clock::time_point now) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  const std::tm utc = utc_time_of(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
  return text;
}

// The time in a backup's name; false for a name that is no backup's.
bool time_of_name(const std::string& name, std::time_t& time, int& millisecond) {
  int year, month, day, hour, minute, second, millis;
  char zone = 0;
  if (name.size() < STAMP_LENGTH ||
      std::sscanf(name.c_str(), "%4d%2d%2dT%2d%2d%2d.%3d%c", &year, &month, &day, &hour, &minute, &second,
                  &millis, &zone) != 8 ||
      zone != 'Z')
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  time = static_cast<std::time_t>(days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                                      86400 +
                                  hour * 3600 + minute * 60 + second);
  millisecond = millis;
  return true;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool is_first_name(const std::string& name) {
  return ends_with(name, std::string(FIRST_MARK) + BACKUP_EXTENSION);
}

// The local calendar day of time, as days since 1970-01-01.
long long local_day_of(std::time_t time) {
  const std::tm local = local_time_of(time);
  return days_from_civil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

bool is_backup_name(const std::string& name) {
  std::time_t unused;
  int unused_millisecond;
  return name.size() >= STAMP_LENGTH + 4 && ends_with(name, BACKUP_EXTENSION) &&
         time_of_name(name, unused, unused_millisecond);
}

// The names of the backups in folder, newest first.
std::vector<std::string> backup_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(path_from_utf8(folder), error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = utf8_of(entry->path().filename());
    if (is_backup_name(name) && entry->is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.rbegin(), names.rend());
  return names;
}

}  // namespace

std::string backup_folder(const std::string& savegame_path) {
  const std::string data = user_data_directory();
  if (data.empty()) return std::string();
  const fs::path full = path_from_utf8(absolute_path(savegame_path));
  const std::string slot = utf8_of(full.parent_path().filename());
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(path_hash(utf8_of(full))));
  std::string readable = (slot.empty() ? std::string() : slot + "-") + utf8_of(full.filename());
  // A long file name is cut so that the folder's name fits; the hash of the
  // whole path still tells the cut names apart.
  const std::size_t room = FOLDER_NAME_MAX - 1 - std::strlen(hash);
  if (readable.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(readable[cut]) & 0xC0) == 0x80) --cut;
    readable.resize(cut);
  }
  return utf8_of(path_from_utf8(data) / "kestrel" / "backups" / path_from_utf8(readable + "-" + hash));
}

std::vector<savegame_backup> list_backups(const std::string& savegame_path) {
  std::vector<savegame_backup> backups;
  const std::string folder = backup_folder(savegame_path);
  if (folder.empty()) return backups;
  for (const std::string& name : backup_names(folder)) {
    savegame_backup backup;
    backup.number = static_cast<int>(backups.size()) + 1;
    backup.path = utf8_of(path_from_utf8(folder) / path_from_utf8(name));
    time_of_name(name, backup.time, backup.millisecond);
    backup.first = is_first_name(name);
    std::error_code error;
    const auto size = fs::file_size(path_from_utf8(backup.path), error);
    backup.size = error ? -1 : static_cast<long long>(size);
    backups.push_back(backup);
  }
  return backups;
}

namespace {

// The name for a backup made now in folder, free of any in names (the
// folder's backups, newest first); the first backup of a savegame carries
// FIRST_MARK. A folder that has backups of an older version, none marked,
// has its oldest marked instead, in names too.
std::string new_backup_name(const std::string& folder, std::vector<std::string>& names) {
  bool first = names.empty();
  if (!names.empty() && std::none_of(names.begin(), names.end(), is_first_name)) {
    std::string& oldest = names.back();
    const std::string marked = oldest.substr(0, oldest.size() - std::strlen(BACKUP_EXTENSION)) + FIRST_MARK +
                               BACKUP_EXTENSION;
    std::error_code error;
    fs::rename(path_from_utf8(folder) / path_from_utf8(oldest), path_from_utf8(folder) / path_from_utf8(marked), error);
    if (!error) oldest = marked;
  }
  // A save within the same millisecond as the last one takes the next
  // millisecond that is free, so that every backup's time, as shown, is
  // its own and the names still sort by age.
  const auto now = std::chrono::system_clock::now();
  for (int attempt = 0;; ++attempt) {
    const std::string stamp = stamp_of(now + std::chrono::milliseconds(attempt));
    const auto taken = [&](const std::string& name) { return name.compare(0, STAMP_LENGTH, stamp) == 0; };
    if (std::none_of(names.begin(), names.end(), taken)) return stamp + (first ? FIRST_MARK : "") + BACKUP_EXTENSION;
  }
}

// Removes the backups in folder that no longer stay once made (the one
// just made) is there beside the others (as listed before it was made,
// newest first): it stays even when others carry a later time (a clock
// that was set ahead), and so do the first, the newest of the others up to
// keep in all, and the newest of each day of the last daily_days days that
// none of those covers.
void remove_old_backups(const std::string& folder, const std::string& made, const std::vector<std::string>& others,
                        int keep, int daily_days) {
  std::size_t others_kept = 0;
  std::vector<std::string> kept, candidates;
  for (const std::string& name : others) {
    if (name == made || is_first_name(name)) continue;
    (++others_kept < static_cast<std::size_t>(keep) ? kept : candidates).push_back(name);
  }
  // Most saves push out nothing: the local days (which read the time zone)
  // are worked out only for a folder that has backups to weigh.
  if (candidates.empty()) return;
  const long long today = local_day_of(std::time(nullptr));
  auto day_of = [](const std::string& name) {
    std::time_t time = 0;
    int millisecond = 0;
    time_of_name(name, time, millisecond);
    return local_day_of(time);
  };
  std::set<long long> days_covered;
  days_covered.insert(day_of(made));
  for (const std::string& name : kept) days_covered.insert(day_of(name));
  std::error_code error;
  for (const std::string& name : candidates) {
    const long long day = day_of(name);
    // A day ahead of today (a clock that was set ahead) is no past day.
    const bool recent_day = day <= today && today - day < daily_days;
    if (recent_day && days_covered.insert(day).second) continue;
    fs::remove(path_from_utf8(folder) / path_from_utf8(name), error);
  }
}

}  // namespace

backup_result back_up_savegame(const std::string& savegame_path, int keep, int daily_days, backup_way way,
                               backup_pruning pruning) {
  backup_result result;
  if (keep <= 0) return result;
  result.folder = backup_folder(savegame_path);
  if (result.folder.empty()) {
    result.system_error = ENOENT;
    return result;
  }
  std::error_code error;
  const bool made_folder = fs::create_directories(path_from_utf8(result.folder), error);
  if (error) {
    result.system_error = error.value();
    return result;
  }
  // The folders just made (for a savegame's first backup) must outlast a
  // crash as much as the backup in them: once per savegame, its whole file
  // system is synced, which makes every name on the way durable.
  if (made_folder) sync_file_systems({result.folder});
  // One listing serves the new backup's name and the pruning after it.
  result.others = backup_names(result.folder);
  const std::string name = new_backup_name(result.folder, result.others);
  const std::string path = utf8_of(path_from_utf8(result.folder) / path_from_utf8(name));
  const std::string source = absolute_path(savegame_path);
  result.linked = way == backup_way::link_old_file && link_file_content_synced(source.c_str(), path.c_str());
  errno = 0;
  if (!result.linked && !copy_file_synced(source.c_str(), path.c_str())) {
    result.system_error = errno != 0 ? errno : EIO;
    return result;
  }
  result.made = true;
  result.path = path;
  if (pruning == backup_pruning::now) remove_old_backups(result.folder, name, result.others, keep, daily_days);
  return result;
}

void remove_backups_beyond(const backup_result& made, int keep, int daily_days) {
  if (!made.made || keep <= 0) return;
  remove_old_backups(made.folder, utf8_of(path_from_utf8(made.path).filename()), made.others, keep, daily_days);
}

bool newest_backup_is_current(const std::string& savegame_path) {
  const std::vector<savegame_backup> backups = list_backups(savegame_path);
  if (backups.empty()) return false;
  std::FILE* a = open_stream(savegame_path.c_str(), "rb");
  if (a == nullptr) return false;
  std::FILE* b = open_stream(backups.front().path.c_str(), "rb");
  bool same = b != nullptr;
  std::vector<char> left(64 * 1024), right(64 * 1024);
  while (same) {
    const std::size_t got = std::fread(left.data(), 1, left.size(), a);
    same = std::fread(right.data(), 1, got, b) == got && std::memcmp(left.data(), right.data(), got) == 0;
    if (got < left.size()) {
      // The savegame has ended: so must the backup, and neither have failed.
      same = same && std::fgetc(b) == EOF && !std::ferror(a) && !std::ferror(b);
      break;
    }
  }
  if (b != nullptr) std::fclose(b);
  std::fclose(a);
  return same;
}

std::string backup_failure_text(const backup_result& result) {
  std::string text = "Cannot make a backup";
  if (result.folder.empty())
    return text + " in $XDG_DATA_HOME/kestrel/backups or ~/.local/share/kestrel/backups (neither XDG_DATA_HOME "
                  "nor HOME is set)";
  text += " in " + result.folder;
  if (result.system_error != 0) text += std::string(" (") + runtime_error_text(result.system_error) + ")";
  return text;
}

const char FIRST_BACKUP_NOTE[] = "first, kept for good";

std::string backup_time_text(const savegame_backup& backup) {
  const std::tm local = local_time_of(backup.time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", backup.millisecond % 1000);
  return std::string(text) + millis;
}

std::vector<std::string> backup_list_row(const savegame_backup& backup) {
  return {std::to_string(backup.number),
          backup_time_text(backup) + (backup.first ? std::string("  (") + FIRST_BACKUP_NOTE + ")" : std::string()),
          backup.size < 0 ? std::string("?") : std::to_string(backup.size) + " bytes"};
}
