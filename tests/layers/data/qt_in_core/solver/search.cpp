// A core source that must not build against Qt.
#include <QString>
