// What the tests that run the built brigades-cli as a process share: shell
// quoting, whole-file reads and writes, and the run itself.
// REQUIRES: BRIGADES_CLI_PATH, the program's path, defined.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brigades::testing {

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// nullopt when the file cannot be opened.
inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The exit status (-1 when the program did not exit) and what it printed.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the built program in `dir` with `args`, `environment` (assignments
// such as "LC_ALL=C") put before it, and catches its two outputs in files
// "out" and "err" of `capture`.
inline CliRun RunCli(const std::filesystem::path& dir, const std::filesystem::path& capture,
                     const std::vector<std::string>& args, const std::string& environment = "") {
  std::string command =
      "cd " + ShellQuoted(dir.string()) + " && " + environment + " " + ShellQuoted(BRIGADES_CLI_PATH);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted((capture / "out").string()) + " 2>" +
             ShellQuoted((capture / "err").string());
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, *ReadFile(capture / "out"),
          *ReadFile(capture / "err")};
}

}  // namespace brigades::testing
