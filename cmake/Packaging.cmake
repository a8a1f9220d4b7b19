# `cpack -G DEB` in the build folder makes tagwright_<version>_<arch>.deb: both programs and the
# desktop data under /usr, stripped, its Depends worked out by dpkg-shlibdeps from the binaries.
set(TAGWRIGHT_MAINTAINER "Tagwright maintainers <maintainers@users.noreply.c-seed-0f656620.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME tagwright)
set(CPACK_PACKAGE_VENDOR "The Tagwright developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for FIX protocol logs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAGWRIGHT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack puts the summary first and indents these paragraphs under it, as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "Tagwright reads logs of FIX (Financial Information eXchange) \
messages. Paste raw FIX text and read a timeline of the messages and the detail of the one \
you click: every tag named, every coded value explained, the raw text one click from the \
clipboard.

tagwright-decode prints the same decoding in a terminal, as text or as JSON Lines.")

include(CPack)
