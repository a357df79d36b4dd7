# The Debian package that `make package` builds with CPack: the files of
# cmake/install.cmake under /usr, the programs stripped, and the dependencies
# that dpkg-shlibdeps finds from the shared libraries the programs link
# (libncursesw6, libc6, libstdc++6, ...).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tarvo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source-code analyzer for dBASE, Clipper, Harbour and FoxPro programs")
set(CPACK_PACKAGE_DESCRIPTION "tarvo follows a program's modules, lists every line with a flow diagram
in the margin, indents and re-cases words, reports structural errors and
dead code, and writes variable cross-references and a table of contents, to
the screen, a printer or files. yesno is a small Y/N prompt for scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
