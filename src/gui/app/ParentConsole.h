#pragma once
// Platform file. On Windows the desktop program is a window program and has
// no console of its own: started from one (cmd, PowerShell), it writes its
// --help, --version and command-line errors to that console, unless they
// are redirected to a file or a pipe already. They are written as UTF-8,
// as on Linux. Elsewhere it does nothing.

namespace tarnwick::platform {

void UseParentConsole();

}  // namespace tarnwick::platform
