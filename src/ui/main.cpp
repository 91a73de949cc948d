// Start-up: the application object, the one form, the message loop.
#include <QApplication>
#include <clocale>
#include <exception>

#include "ui/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The summary writes its numbers with the user's decimal separator.
  std::setlocale(LC_NUMERIC, "");
  brigades::ui::LoadQtTranslations(app);
  QApplication::setFont(brigades::ui::FormFont());
  try {
    Tfr form;
    form.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    brigades::ui::ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
  } catch (...) {
    brigades::ui::ShowErrorBox(nullptr, QString());
  }
  return 0;
}
