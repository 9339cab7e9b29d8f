# Installation and the Debian package.
#
#   cmake --install build --prefix ~/korvans     # bin/, lib/korvans/, share/korvans/
#   cd build && cpack -G DEB                      # korvans-client_<version>_<arch>.deb
#
# Installed: the client (orvans), the tree builder and the test server in
# bin/; the movie decoder module in lib/korvans/, where the programs look
# for it beside their own folder; the readable sources of the sample game
# tree in share/korvans/data/, which the tree builder finds from bin/; the
# README and docs in share/doc/korvans-client/. The fonts the tree builder
# copies come from Debian's font packages, which the package depends on.
include(GNUInstallDirs)

set(KORVANS_PACKAGE_VERSION 0.1.0)

install(TARGETS orvans treebuilder testserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS korvans_video LIBRARY DESTINATION lib/korvans)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvans/data)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvans-client)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvans-client/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvans-client)
set(CPACK_PACKAGE_VERSION ${KORVANS_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvans client developers")
set(CPACK_PACKAGE_CONTACT "Korvans client developers <korvans-client@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3-D online role-playing game client, with its sample game tree builder and local test server")
set(CPACK_PACKAGE_DESCRIPTION
  "The Korvans client over SDL2, OpenGL and OpenAL, the tree builder that writes the sample game tree the client runs on, and the local test server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the programs and the module link, found by
# dpkg-shlibdeps (dpkg-dev); the fonts the tree builder copies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_STRIP_FILES ON)
include(CPack)
