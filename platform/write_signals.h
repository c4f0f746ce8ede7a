// The signals that end a program when a write cannot be done: SIGPIPE (the
// reader of a pipe has gone) and SIGXFSZ (a file grew past the size limit).
#pragma once

// From now on such a write fails with an error (EPIPE, EFBIG) that the
// program reports and acts on, as on a full disk, instead of ending it
// silently half-way through.
void ignore_write_signals();
