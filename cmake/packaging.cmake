# The Debian package of both programs, with the menu entry, the icon, the
# manual pages, the copyright and the changelog. scripts/build-deb.sh builds it
# with Debian's hardening flags; by hand:
#   cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DBRIGADES_WITH_TESTS=OFF -DBRIGADES_WITH_BENCHMARKS=OFF
#   cmake --build build-deb && (cd build-deb && cpack -G DEB)
# gives build-deb/brigades_<version>_<arch>.deb. The libraries it needs are
# found by dpkg-shlibdeps (packages dpkg-dev and file) and declared as its Depends.
#
# The same commit gives the same bytes wherever it is built: every time in the
# package (file times, the changelog's date) is the commit's, SOURCE_DATE_EPOCH,
# unless the builder sets that variable.

# The time of the commit built, in seconds since 1970.
set(BRIGADES_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(BRIGADES_SOURCE_DATE_EPOCH STREQUAL "")
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                  OUTPUT_VARIABLE BRIGADES_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

# Who answers for the package: its Maintainer field and the changelog's
# signature. By default DEBFULLNAME and DEBEMAIL, as Debian's own tools take
# them, or else the author of the commit built.
set(_maintainer "")
if(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  execute_process(COMMAND git log -1 "--format=%an <%ae>"
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                  OUTPUT_VARIABLE _maintainer
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(BRIGADES_MAINTAINER "${_maintainer}" CACHE STRING
    "The Debian package's maintainer: Name <address>")

# The changelog, dated by the commit. A package built without a maintainer or
# a date is refused by cpack (cmake/package-checks.cmake.in), not by the build.
set(BRIGADES_CHANGELOG_DATE "")
if(BRIGADES_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(_caller_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${BRIGADES_SOURCE_DATE_EPOCH}")
  string(TIMESTAMP BRIGADES_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${_caller_epoch}")
endif()
configure_file(packaging/changelog.in "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
brigades_gzip_file("${PROJECT_BINARY_DIR}/packaging/changelog"
                   "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
install(FILES packaging/copyright "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides")
  install(FILES packaging/lintian-overrides RENAME brigades
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()

set(CPACK_PACKAGE_NAME brigades)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRIGADES_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "распределение заданий по бригадам с наименьшим штрафом")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Окно brigades (Qt 6) и командная строка brigades-cli распределяют задания\n\
по рабочим бригадам так, чтобы сумма штрафов за недогрузку (ниже 80 %\n\
времени бригады) и перегрузку была наименьшей. Исходные данные создаются\n\
случайно или читаются из файлов workers.txt и jobs.txt; результат\n\
показывается таблицей, диаграммой и оценкой решения и записывается\n\
в отчёт result.txt.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for «DejaVu Sans Condensed» (fonts-dejavu-extra), falling
# back on «DejaVu Sans» (fonts-dejavu-core): without the condensed face the
# captions do not fit their buttons. Qt's own Russian texts for standard
# buttons and dialogs are welcome but not needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_BRIGADES_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/strip.cmake")
# The package installs under /usr. The install step runs with that prefix and
# the staging folder as DESTDIR, so the menu entry, written at install time,
# names /usr/bin/brigades and not the staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/packaging/package-checks.cmake")
configure_file(cmake/package-checks.cmake.in "${CPACK_PROJECT_CONFIG_FILE}" @ONLY)
include(CPack)
