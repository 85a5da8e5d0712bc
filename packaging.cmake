# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package): CPack, with the dependencies that dpkg-shlibdeps finds
# in the installed executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Nimbrel developers")
set(CPACK_PACKAGE_CONTACT "The Nimbrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "console for the weather at one place and the earthquakes of the last day")
set(CPACK_PACKAGE_DESCRIPTION
    "Nimbrel keeps one operator informed of two live feeds at once: the current weather at one
chosen location (Open-Meteo) and the earthquakes of the last 24 hours worldwide (USGS). It
raises alerts for strong earthquakes and wind, and keeps an activity log.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
