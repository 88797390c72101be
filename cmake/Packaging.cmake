# The Debian package of what `cmake --install` puts in place. scripts/package configures a build
# with -DCMAKE_INSTALL_PREFIX=/usr and runs `cpack -G DEB` in it. The package's dependencies are
# the Debian packages of the shared libraries the programs link, found by dpkg-shlibdeps.
include(GNUInstallDirs)

set(OROVORIRUR_PACKAGE_MAINTAINER "ZuvivaDar Orovorirur developers <orovorirur@zuvivadar.com>"
    CACHE STRING "The Maintainer of the Debian package: a name and an address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orovorirur)
set(CPACK_PACKAGE_VENDOR ZuvivaDar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "serial ISP programmer tool for ATmega8 and 24Cxx EEPROMs")
# Wrapped for 80-column terminals, as Debian wants it.
set(CPACK_PACKAGE_DESCRIPTION [[ZuvivaDar Orovorirur drives a serial in-system programmer (115200 baud, 8N1):
it reads, writes, verifies and erases an ATmega8's flash and EEPROM, reads and
writes its fuse and lock bytes, reads, writes and verifies 24C01..24C16 I2C
EEPROMs, and turns the programmer into a one-channel scope.

The package holds the desktop program (orovorirur), the same operations from a
terminal or a script (orovorirur-cli) and a simulated programmer on a
pseudo-terminal (orovorirur-sim) for trying the tool without hardware.]])
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${OROVORIRUR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian wants a changelog beside the copyright file: one entry for the version packaged, dated
# now (or SOURCE_DATE_EPOCH), compressed as Debian does.
find_program(OROVORIRUR_GZIP gzip)
if(OROVORIRUR_GZIP)
  string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(changelog ${CMAKE_BINARY_DIR}/debian/changelog)
  file(WRITE ${changelog}
       "orovorirur (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Version ${PROJECT_VERSION}.\n\n"
       " -- ${OROVORIRUR_PACKAGE_MAINTAINER}  ${changelog_date}\n")
  execute_process(COMMAND ${OROVORIRUR_GZIP} -9nf ${changelog})
  install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
