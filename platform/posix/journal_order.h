// What the file system holding a file lets a save leave out of its syncs.
// On a file system that writes its changes of names through one journal,
// committed in the order they were made (ext4, XFS), the sync of one file
// commits every change made before it on that file system: a link made
// into another folder just before is durable once the new file's sync
// returns, without a sync of that folder, and cannot be lost while a
// rename made after it survives. Elsewhere (btrfs logs each file's sync on
// its own, ext2 has no journal, a file system we do not know) each folder
// is synced itself.
#pragma once

// True only for a file system known to commit its changes of names in the
// order made, through one journal; false when it cannot be told.
bool names_committed_in_order(int fd);

// True when every page of fd's file is written back (none dirty, none under
// writeback): on a file system whose names are committed in order, the
// next sync of any file there makes that content durable too. False when
// the kernel cannot tell.
bool content_written_back(int fd);
