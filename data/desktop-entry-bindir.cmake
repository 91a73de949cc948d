# The folder of the installed programs, as the menu entry will name it, in
# BRIGADES_BINDIR; stops the install with a message when the menu entry could
# not hold it. Included first of all install steps, so that a refused prefix
# leaves nothing installed, and again when the entry is written.
# REQUIRES: BRIGADES_INSTALL_BINDIR set by the install code before this script.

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
