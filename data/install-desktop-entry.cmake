# Writes the menu entry at install time and installs it into share/applications.
# The entry names the program by its absolute path, because bin/ under the prefix
# need not be on the desktop's PATH, and the prefix is only known now
# (cmake --install --prefix).
# REQUIRES: BRIGADES_DESKTOP_TEMPLATE, BRIGADES_DESKTOP_OUTPUT, BRIGADES_INSTALL_BINDIR,
#           BRIGADES_INSTALL_DATADIR set by the install code before this script.
# Reads the template; writes BRIGADES_DESKTOP_OUTPUT and <prefix>/<datadir>/applications/.

include("${CMAKE_CURRENT_LIST_DIR}/desktop-entry-bindir.cmake")
configure_file("${BRIGADES_DESKTOP_TEMPLATE}" "${BRIGADES_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL "${BRIGADES_DESKTOP_OUTPUT}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${BRIGADES_INSTALL_DATADIR}/applications")
