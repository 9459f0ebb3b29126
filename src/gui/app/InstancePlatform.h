#pragma once
// Platform file: the single-instance lock's calls to the operating system
// (the numeric user id, a folder's owner and mode, a folder made private
// from the start). POSIX here; on Windows the temporary folder is already
// the user's own, so the checks have nothing to refuse.

#include <QString>

namespace tarnwick::platform {

// The numeric id of the user the program runs as (getuid). 0 on Windows.
unsigned CurrentUserId();

// What lstat tells about a path; a symbolic link is reported as a link, not
// as what it points to.
struct FolderStatus {
  bool exists = false;
  bool isFolder = false;  // a real folder, not a link to one
  unsigned owner = 0;     // numeric user id
  unsigned mode = 0;      // permission bits, e.g. 0700
};
FolderStatus StatFolder(const QString& path);

// Creates `path` with mode 0700 (no moment in which others may enter it),
// and the folders above it that are missing, each with mode 0700 too.
// False with `error` set when it cannot; an existing path is not an error
// here: the caller checks what is there.
bool MakePrivateFolder(const QString& path, QString& error);

// Where the lock's folder goes when there is no private runtime folder: a
// folder of the user's own that no other user can make a name in first.
// The user's cache folder ($XDG_CACHE_HOME, else ~/.cache; ~/Library/Caches
// on macOS), never the shared /tmp; on Windows the user's own temporary
// folder.
QString LockFallbackParent();

}  // namespace tarnwick::platform
