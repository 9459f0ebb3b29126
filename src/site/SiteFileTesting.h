#pragma once

#include <QString>
#include <QVariant>

#include "site/SiteFile.h"

namespace tarnwick {

// What the site file's tests set that a program never does: a short busy
// wait (so a test of a held lock does not wait the 5 s a program waits),
// and a cap on the file's pages (a disk that fills up).
struct SiteFileTesting {
  // The busy wait of every site file opened afterwards, in milliseconds.
  static void SetBusyTimeout(int milliseconds);
  static int BusyTimeout();
  // PRAGMA max_page_count of this site file's connection: writes that need
  // more pages fail with SQLITE_FULL. False when it could not be set.
  static bool SetMaxPageCount(SiteFile& site, int pages);
  // PRAGMA page_count.
  static int PageCount(SiteFile& site);
  // The value of a PRAGMA on this site file's own connection.
  static QVariant Pragma(SiteFile& site, const QString& name);
};

}  // namespace tarnwick
