# Installing and packaging. Beside the program and its help file (CMakeLists.txt) an
# installation holds the German man page, the bash completion, the licence and the README;
# `cpack -G DEB` in a build directory makes a Debian package of it all, for /usr, the
# program stripped, the libraries it links found by dpkg-shlibdeps and those it loads when
# first used declared by hand.

set(CDARCHIV_MAN_PAGE ${PROJECT_BINARY_DIR}/cdarchiv.1.gz)
add_custom_command(OUTPUT ${CDARCHIV_MAN_PAGE}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/cdarchiv.1 > ${CDARCHIV_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/cdarchiv.1
  COMMENT "Compressing the man page")
add_custom_target(cdarchiv_man_page ALL DEPENDS ${CDARCHIV_MAN_PAGE})

install(FILES ${CDARCHIV_MAN_PAGE} DESTINATION share/man/man1)
install(FILES packaging/cdarchiv.bash-completion DESTINATION share/bash-completion/completions RENAME cdarchiv)
install(FILES LICENSE README.md DESTINATION share/doc/cdarchiv)
# Debian looks for the licence under this name.
install(FILES LICENSE DESTINATION share/doc/cdarchiv RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cdarchiv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "cdarchiv developers <cdarchiv@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the path listings of CD-ROMs, searches their catalogues and copies files from them")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen terminal program with German screens, function keys and the mouse, and a
command line for shells and scripts. It keeps the path listings of CD-ROMs (discs, ISO,
BIN/CUE and Nero images, directories), copies single files from a disc into a target
directory, and builds and searches catalogues joined from the discs' FILES.BBS,
DESCRIPT.ION and FILE_ID.DIZ descriptions.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by their versioned names (libarchive.so.13, liblzma.so.5, libcdio.so.19,
# libasound.so.2): the descriptions inside archives and the optical drives are needed, sound has the terminal
# bell to stand in for it. dpkg-shlibdeps adds what is linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libarchive13 (>= 3.4), libcdio19, liblzma5")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
