# Writes the menu entry at install time and installs it into share/applications.
# The entry names the program by its absolute path, because bin/ under the prefix
# need not be on the desktop's PATH, and the prefix is only known now
# (cmake --install --prefix).
# REQUIRES: BRIGADES_DESKTOP_TEMPLATE, BRIGADES_DESKTOP_OUTPUT, BRIGADES_INSTALL_BINDIR,
#           BRIGADES_INSTALL_DATADIR set by the install code before this script.
# Reads the template; writes BRIGADES_DESKTOP_OUTPUT and <prefix>/<datadir>/applications/.

if(IS_ABSOLUTE "${BRIGADES_INSTALL_BINDIR}")
  set(BRIGADES_BINDIR "${BRIGADES_INSTALL_BINDIR}")
else()
  set(BRIGADES_BINDIR "${CMAKE_INSTALL_PREFIX}/${BRIGADES_INSTALL_BINDIR}")
endif()

# The path goes into a shell command inside the entry's Exec line; these
# characters would need two layers of quoting there.
if(BRIGADES_BINDIR MATCHES "[\"'`$%\\]")
  message(FATAL_ERROR "Путь установки не должен содержать символы \" ' ` $ % \\ : ${BRIGADES_BINDIR}")
endif()

configure_file("${BRIGADES_DESKTOP_TEMPLATE}" "${BRIGADES_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL "${BRIGADES_DESKTOP_OUTPUT}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${BRIGADES_INSTALL_DATADIR}/applications")
