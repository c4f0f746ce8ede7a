// A file copy with CopyFileExW's signature and manner for a system whose
// CopyFileExW never calls its progress routine (Wine's), so that an
// installer's window can still show the copy moving and answer its Cancel
// while a large file is copied.
#pragma once

#include <windows.h>

// Reads from and writes to in pieces of COPY_PIECE_SIZE through the call
// table, telling progress before the first piece and after each (as
// CALLBACK_STREAM_SWITCH, then CALLBACK_CHUNK_FINISHED). PROGRESS_CANCEL or
// PROGRESS_STOP, or *cancel set, ends the copy with ERROR_REQUEST_ABORTED;
// PROGRESS_QUIET tells no more. A failed copy removes what it made. The
// copy takes the source's time of last writing and its attributes (the
// read-only one among them), as CopyFileExW does; COPY_FILE_FAIL_IF_EXISTS
// is the only flag it knows.
BOOL WINAPI copy_file_in_pieces(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data,
                                LPBOOL cancel, DWORD flags);

// The system's CopyFileExW, or copy_file_in_pieces when a progress routine
// is given and the system's own would never call it.
BOOL WINAPI copy_file_telling_progress(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress,
                                       LPVOID data, LPBOOL cancel, DWORD flags);
