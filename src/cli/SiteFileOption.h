#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>

#include "site/SiteFile.h"

namespace tarnwick::cli {

class CommonOptions;
class Console;

// --operator NAME: who the journal names for what this run writes.
QCommandLineOption OperatorOption();
// The operator and this computer: the login name unless --operator gave
// one. False with `error` set when --operator was given empty.
bool ReadIdentity(const QCommandLineParser& parser, SiteIdentity& who, QString& error);

// Opens an existing site file to read it only (site show, journal,
// verify): nullptr with the reason said on stderr.
std::unique_ptr<SiteFile> OpenSiteToRead(Console& console, const QString& command, const QString& path);
// A read of an open site file failed (site show, journal, verify): says
// `why` and returns the exit status, as for a file that cannot be opened.
int SiteReadFailed(Console& console, const QString& command, const Message& why);
// Opens it to write into it (site import, and the commands with
// --site-file): nullptr with the reason said, also when it can only be
// read. `after` ends the message (what was not done).
std::unique_ptr<SiteFile> OpenSiteToWrite(Console& console, const QString& command, const QString& path,
                                          const SiteIdentity& who, const QString& after);

// --site-file FILE and --operator NAME of the commands that scan or change
// (scan, set, apply, watch): what they see and do goes into that site
// file. The file is opened before anything is sent; a file that cannot be
// written stops the command there.
class SiteFileOption {
 public:
  // Adds the two options to the command's own.
  static void AddTo(CommonOptions& common);
  // Reads them once the arguments are parsed; false with the usage error
  // in `error`.
  bool Read(const QCommandLineParser& parser, QString& error);

  bool Given() const { return !m_path.isEmpty(); }
  // Opens the file given, for writing: -1 when it is open or none was
  // given, else the exit status, the reason said ("Nothing was sent.").
  int Open(Console& console, const QString& command);
  // The open file, or nullptr.
  SiteFile* File() const { return m_file.get(); }

  // What the command recorded could not be written: says `why` (the
  // recorder's reason) and `after` (what was not done), and returns the
  // exit status.
  static int WriteFailed(Console& console, const QString& command, const Message& why, const QString& after = {});

 private:
  QString m_path;
  SiteIdentity m_who;
  std::unique_ptr<SiteFile> m_file;
};

}  // namespace tarnwick::cli
