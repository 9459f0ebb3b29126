#pragma once

namespace tarnwick::cli {

// Exit status of tarnwick-cli. Scripts rely on these numbers.
enum ExitCode : int {
  kExitOk = 0,                // success, also a scan that found nothing
  kExitSocketFailure = 1,     // a socket could not be opened, bound or used
  kExitUsage = 2,             // bad command line or a value refused before sending
  kExitRefused = 4,           // the device answered the change with a failure code
  kExitNoAnswer = 5,          // the device did not answer (not found, or no reply)
  kExitConflict = 6,          // more than one host answers for the MAC; nothing was sent
  kExitNotConfirmed = 7,      // "applied", but the rescan does not show the values sent
  kExitPlanProblems = 8,      // apply: rows of the plan have problems; nothing was sent
  kExitNotAllApplied = 9,     // apply: not every row's device has its planned values
  kExitStopped = 10,          // apply: stopped by Ctrl-C before every row was done
  kExitPasswordRefused = 11,  // apply: a device answered "Invalid Password!" and no one was there to choose
  kExitPortTaken = 12,        // the answer port is held by another program; nothing was sent
  kExitWriteFailure = 13,     // stdout or stderr could not be written (a full disk, a lost terminal)
  kExitSiteFile = 14,         // the site file could not be created, opened or written; the reason is said
  kExitJournalBroken = 15,    // site verify: an entry of the journal does not fit the chain
};

}  // namespace tarnwick::cli
