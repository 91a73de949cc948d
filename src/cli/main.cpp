// brigades-cli: the generate, solve and improve commands without the window.
#include <unistd.h>

#include <clocale>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "model/random.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  // The summary writes numbers with the user's decimal separator, as the window does.
  std::setlocale(LC_NUMERIC, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  brigades::cli::Session session;
  // Only a search can be stopped halfway; generate ends as Ctrl+C ends any program.
  if (!args.empty() && (args[0] == "solve" || args[0] == "improve")) {
    session.interrupted = &brigades::cli::CatchInterrupt();
  }
  session.err_is_terminal = isatty(STDERR_FILENO) == 1;
  brigades::DiskFileSystem files;
  brigades::Random random;
  try {
    return brigades::cli::Run(args, std::cout, std::cerr, files, random, session);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
  } catch (...) {
    std::cerr << "Неизвестная ошибка\n";
  }
  return brigades::cli::kExitFailed;
}
