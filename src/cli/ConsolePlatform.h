#pragma once

#include <optional>
#include <string>

// The only place of tarnwick-cli that calls the operating system directly:
// terminal detection, reading a password without echo, and the interrupt
// signal. Everything else goes through Qt or the standard library.
namespace tarnwick::cli::platform {

enum class Stream { In, Out, Err };

bool IsTerminal(Stream stream);

// Shows `prompt` on stderr and reads one line from the terminal on stdin
// with echo switched off. Empty when stdin is not a terminal or at end of
// input. The terminal's settings are restored even on Ctrl-C.
std::optional<std::string> ReadHiddenLine(const std::string& prompt);

// Shows `prompt` on stderr and reads one line from the terminal on stdin,
// with echo. Empty when stdin is not a terminal or at end of input.
std::optional<std::string> ReadLine(const std::string& prompt);

// Ctrl-C (SIGINT) and SIGTERM set a flag instead of ending the process.
void CatchInterrupts();
bool InterruptRequested();

// On Windows a console shows the program's UTF-8 text as written while it
// runs (its own code page comes back at exit); elsewhere nothing to do.
void ShowUtf8OnConsole();

// On Windows stdout and stderr redirected to a file or a pipe take the
// program's bytes as they are: the C runtime's text mode would add a CR
// before every LF, and CSV, which ends its lines with CRLF already, would
// get CR CR LF. A console keeps text mode. Elsewhere nothing to do.
void WriteBytesAsMade();

}  // namespace tarnwick::cli::platform
