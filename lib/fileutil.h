// FILEUTIL: the optional log file, logged file opening, binary field readers
// and writers, text lines and words, whole files, path strings, directories
// and the directory search.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/dirsearch.h"

// ---- Log file --------------------------------------------------------------

extern bool log_enabled;
extern std::FILE* log_file;

// Opens (creates or truncates) the log and writes its opening lines; closes a
// log that is already open first. False, with error_code 51, on failure.
bool open_log(const char* filename);

// Writes one time-stamped line and flushes it. False while logging is off.
bool write_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the closing lines and closes the log; nothing while logging is off.
void close_log();

// The one way files are opened: fopen with the attempt and any failure
// logged. Null with error_code 51 on failure; with critical true a failure
// ends the program through the critical-error report. A mode with "x"
// ("wx", "w+x", as in C11) makes a new file: whatever stands at the name (a
// file, a folder, a symbolic link, also one that points nowhere) fails the
// open with errno EEXIST and is never followed or truncated.
std::FILE* openfile(const char* filename, const char* mode, bool critical);

// ---- Binary fields ---------------------------------------------------------
// Little-endian readers, and the big-endian ("Motorola") pair. A null stream
// gives 0 and error_code 58; a short read sets error_code 52.

int read_int(std::FILE* stream);
long read_long(std::FILE* stream);
short read_short(std::FILE* stream);
long read_motlong(std::FILE* stream);  // 0 after a short read

// The writers that invert the readers: write_long and write_short put the
// low 32 or 16 bits least significant byte first, write_motlong most
// significant first. False with error_code 53 when not every byte was
// written (a null stream writes none).
bool write_long(std::FILE* stream, long value);
bool write_short(std::FILE* stream, short value);
bool write_motlong(std::FILE* stream, long value);

// ---- Text lines and words --------------------------------------------------

enum read_result : int {
  READ_OK = 0,        // the normal delimiter ended the text
  READ_EOF = 1,       // end of file (or a null stream)
  READ_NEWLINE = 2,   // read_word only: a newline ended the word
  READ_TOO_LONG = 3,  // maxlen characters were stored
};

// buffer may be null (the line is skipped); otherwise it holds maxlen + 1.
// A read error ends the text like end of file, with error_code 52.
int read_eol(std::FILE* stream, char* buffer, unsigned maxlen);
int read_word(std::FILE* stream, char* buffer, unsigned maxlen);
// read_eol that also tells, with READ_TOO_LONG, whether the line ended right
// at the limit (its newline consumed, nothing lost) rather than going on; no
// seek is needed, so it works on pipes too.
int read_eol(std::FILE* stream, char* buffer, unsigned maxlen, bool& ended_at_limit);

// ---- Whole files -----------------------------------------------------------

// A new buffer (release with release_ptr) holding the file and a zero byte.
char* read_file(const char* filename);
char* read_textfile(const char* filename);
bool write_textfile(const char* filename, const char* text);

std::int32_t get_filesize(std::FILE* stream);
std::int32_t get_filesize(const char* filename);
bool file_exists(const char* filename);
// True when both files can be read and hold the same bytes; false as soon
// as they differ, in their length first.
bool same_file_content(const char* first, const char* second);

// ---- Path strings ----------------------------------------------------------
// The native separator is '/'. Results that do not fit a buffer are cut and
// always terminated.

char* terminate_path(char* path);
// The same as a new text: path with a separator at its end unless it is
// empty or has one; empty for a null path.
std::string terminated_path(const char* path);
char* copy_path(char* dest, const char* source, unsigned size);
char* extract_filename(char* dest, const char* path, unsigned size);
char* extract_path(char* dest, const char* path, unsigned size);
char* strip_extension(char* name);
bool has_extension(const char* name);
bool has_path(const char* name);
bool has_wildcards(const char* name);

// ---- Directories -----------------------------------------------------------

bool change_dir(const char* path);
bool dir_exists(const char* path);
bool make_path(const char* path);
// The same, with exists in place of dir_exists as the test of each folder
// along the path, calling created (unless empty) with each folder it makes,
// outermost first; a false from created stops the path there, failing it
// with the error_code that created left.
bool make_path(const char* path, const std::function<bool(const char* folder)>& exists,
               const std::function<bool(const char* folder)>& created);

// ---- Directory search ------------------------------------------------------

extern find_search_handle find_handle;

int find_first(const char* spec, find_record* record, unsigned attributes);
int find_next(find_record* record);
int find_close();
bool find_file_exists(const char* spec);
bool find_dir_exists(const char* spec);

// Enters FILEUTIL in the module registry; run once at start-up.
bool register_fileutil();
