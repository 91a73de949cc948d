/*
 * Collects message box texts in order until a caller takes them all at once.
 */
#include "cli/console_window.h"

#include <utility>

namespace brigades::cli {

void ConsoleWindow::MessageBox(const std::string& text, const std::string&) {
  messages_.push_back(text);
}

std::vector<std::string> ConsoleWindow::TakeMessages() { return std::exchange(messages_, {}); }

}  // namespace brigades::cli
