# `make package`: a Debian package of everything `cmake --install` lays out, under /usr:
# build/orvex_<major>.<minor>.0_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0)
set(CPACK_PACKAGE_VENDOR "The Orvex developers")
set(CPACK_PACKAGE_CONTACT "The Orvex developers <orvex@example.org>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prediction from examples by kernel regression")
set(CPACK_PACKAGE_DESCRIPTION [[
Orvex keeps a table of measured cases, the model vectors, each variable an
input, an output or excluded. Without any training, the outputs of a new case
are a kernel-weighted average of the outputs of all model vectors; one number,
the penalty coefficient, sets the kernel width.

The package holds the interactive program orvex, the command-line tool
orvex-cli, the prediction library liborvex32 with its C header, pkg-config and
CMake files, the Python package orvex (the engine over numpy arrays, with a
scikit-learn estimator), a Python wrapper of the library among its examples,
manual pages, help and example models.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# The licence where Debian looks for a package's: share/doc/orvex/copyright, machine-readable.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
# In the copyright file the licence text is indented by a space, an empty line standing as " .".
string(REGEX REPLACE "\n$" "" license_text "${license_text}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " ORVEX_LICENSE_TEXT " ${license_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Dependencies come from the libraries the binaries link (dpkg-shlibdeps); other packages built
# against liborvex32 get theirs from the shlibs file.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# What Qt loads at run time escapes the scan. On Debian 12 the platform plugins xcb (X11, and
# Wayland through XWayland) and offscreen and the gif, ico and jpeg image formats come inside
# libqt6gui6, which the scan finds; PNG is built into Qt, and the program draws its own icons. The
# recommended plugins serve some desktops better: Wayland itself, the file dialogs and looks of GTK
# desktops, and SVG icon themes in those dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-gtk-platformtheme, libqt6svg6")
# The Python package orvex is built for the system's Python 3 (its file names carry that version)
# and needs numpy; scikit-learn for its estimator and pandas for DataFrames are optional.
if(TARGET orvex_python)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "python3 (>= ${ORVEX_PYTHON_MAJOR_MINOR}), python3 (<< ${ORVEX_PYTHON_NEXT_MINOR}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-sklearn, python3-pandas, python3-matplotlib")
else()
  # The Python wrapper among the library's examples.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
