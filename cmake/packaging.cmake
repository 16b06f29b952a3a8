# Installing and packaging. Beside the program and its help file (CMakeLists.txt) an
# installation holds the manual page in English and in German, the bash completion, the
# README and the copyright file with the licence; `cpack -G DEB` in a build directory makes
# a Debian package of it all, for /usr: the program stripped as Debian strips, the libraries
# it links found by dpkg-shlibdeps and those it loads when first used declared by hand, a
# changelog, and the copyright file in Debian's machine-readable form, so that lintian
# finds nothing to warn of.

# gzip_for_install(SOURCE OUTPUT): OUTPUT, compressed as Debian compresses documentation
# (no name or time stamp inside, so the same source gives the same bytes).
function(gzip_for_install source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()

set(CDARCHIV_MAN_PAGE ${PROJECT_BINARY_DIR}/man/man1/cdarchiv.1.gz)
set(CDARCHIV_MAN_PAGE_DE ${PROJECT_BINARY_DIR}/man/de/man1/cdarchiv.1.gz)
set(CDARCHIV_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man/man1 ${PROJECT_BINARY_DIR}/man/de/man1 ${PROJECT_BINARY_DIR}/packaging)
gzip_for_install(${PROJECT_SOURCE_DIR}/packaging/cdarchiv.1 ${CDARCHIV_MAN_PAGE})
gzip_for_install(${PROJECT_SOURCE_DIR}/packaging/cdarchiv.de.1 ${CDARCHIV_MAN_PAGE_DE})
gzip_for_install(${PROJECT_SOURCE_DIR}/packaging/changelog ${CDARCHIV_CHANGELOG})
add_custom_target(cdarchiv_compressed_docs ALL DEPENDS ${CDARCHIV_MAN_PAGE} ${CDARCHIV_MAN_PAGE_DE} ${CDARCHIV_CHANGELOG})

# The changelog's newest entry is this version: a package never says otherwise.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^cdarchiv \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${newest}\"; give version ${PROJECT_VERSION} its entry first")
endif()

# The copyright file: packaging/copyright.in with the licence of LICENSE, each line indented
# and each empty line a lone dot, as the machine-readable form has it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE packaging/changelog)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(FIND "${licence}" "\nSOFTWARE." end)
if(start EQUAL -1 OR end LESS start)
  message(FATAL_ERROR "LICENSE no longer holds the MIT licence that packaging/copyright.in names")
endif()
math(EXPR length "${end} + 10 - ${start}")
string(SUBSTRING "${licence}" ${start} ${length} expat)
string(REGEX REPLACE "\n\n" "\n.\n" expat "${expat}")
string(REPLACE "\n" "\n " expat "${expat}")
set(CDARCHIV_EXPAT_TEXT " ${expat}")
set(CDARCHIV_COPYRIGHT ${PROJECT_BINARY_DIR}/packaging/copyright)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CDARCHIV_COPYRIGHT} @ONLY)

install(FILES ${CDARCHIV_MAN_PAGE} DESTINATION share/man/man1)
install(FILES ${CDARCHIV_MAN_PAGE_DE} DESTINATION share/man/de/man1)
install(FILES packaging/cdarchiv.bash-completion DESTINATION share/bash-completion/completions RENAME cdarchiv)
install(FILES README.md ${CDARCHIV_COPYRIGHT} ${CDARCHIV_CHANGELOG} DESTINATION share/doc/cdarchiv)
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME cdarchiv)

# A stripped installation (cpack, `cmake --install --strip`) also loses what Debian's own
# strip removes: the compilers' notes in .comment and .note.
install(CODE "set(cdarchiv_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${cdarchiv_strip} --remove-section=.comment --remove-section=.note
      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/cdarchiv" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip failed on bin/cdarchiv (${status})")
    endif()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cdarchiv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "cdarchiv developers <cdarchiv@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "path listings of CD-ROMs, with catalogue search and file copying")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen terminal program with German screens, function keys and the
mouse, and a command line for shells and scripts. It keeps the path listings
of CD-ROMs (discs, ISO, BIN/CUE and Nero images, directories), copies single
files from a disc into a target directory, and builds and searches catalogues
joined from the discs' FILES.BBS, DESCRIPT.ION and FILE_ID.DIZ descriptions.")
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
