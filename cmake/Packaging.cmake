# Installation layout and the Debian package (cpack -G DEB in the build folder).
#   /usr/bin                      quilor200, quilor200-sim, the file tools, quilor200-demo
#   /usr/share/quilor200/demo     the demo bench's firmware file, test drivers and sample file
#   /usr/share/applications, /usr/share/icons/hicolor/scalable/apps   desktop entry and icon
#   /usr/lib/udev/rules.d         the adapters' rule (uaccess, ModemManager, FTDI latency)
#   /usr/share/doc/quilor200      README and docs, copyright, changelog.gz
#   /usr/share/man/man1, /usr/share/metainfo   manual pages and AppStream metadata (PackageFiles.cmake)
# The installed data folder /usr/share/quilor200 is where an installed program looks for flash
# drivers and firmware its per-user program folder lacks; the demo files stay in demo/ below it,
# so that real units are never offered the simulated units' firmware.
include(GNUInstallDirs)
# Manual pages, copyright, changelog, AppStream metadata and lintian overrides.
include(${CMAKE_CURRENT_LIST_DIR}/PackageFiles.cmake)

install(TARGETS quilor200 quilor200-sim quilor-mkdriver quilor-mkfirmware
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS packaging/quilor200-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/quilor200.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quilor200.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/70-quilor200.rules DESTINATION lib/udev/rules.d)
install(FILES README.md docs/architecture.md docs/benchmarks.md docs/decisions.md docs/install.md
              docs/records.md docs/user-guide.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The demo bench's files, made by the project's tools at build time.
set(QUILOR_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
find_program(QUILOR_SREC_CAT srec_cat)
set(QUILOR_DEMO_FILES ${QUILOR_DEMO_DIR}/QLorSHX.FWR ${QUILOR_DEMO_DIR}/TVDRVSH260x.WDR
                      ${QUILOR_DEMO_DIR}/TVDRVSH205D.WDR ${QUILOR_DEMO_DIR}/TVDRVSH982x.WDR)
set(QUILOR_DEMO_SAMPLE_COMMAND)
if(QUILOR_SREC_CAT)
    list(APPEND QUILOR_DEMO_FILES ${QUILOR_DEMO_DIR}/sample.hex)
    set(QUILOR_DEMO_SAMPLE_COMMAND COMMAND ${QUILOR_SREC_CAT} -generate 0 0x1800 -repeat-string
        "Quilor200SH demo bench. " -o ${QUILOR_DEMO_DIR}/sample.hex -intel)
endif()
add_custom_command(OUTPUT ${QUILOR_DEMO_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILOR_DEMO_DIR}
    COMMAND $<TARGET_FILE:quilor-mkdriver> --demo ${QUILOR_DEMO_DIR}
    COMMAND $<TARGET_FILE:quilor-mkfirmware> --demo ${QUILOR_DEMO_DIR} --version V1.20
    ${QUILOR_DEMO_SAMPLE_COMMAND}
    DEPENDS quilor-mkdriver quilor-mkfirmware
    COMMENT "Demo bench files")
add_custom_target(quilor_demo_files ALL DEPENDS ${QUILOR_DEMO_FILES})
install(FILES ${QUILOR_DEMO_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quilor200/demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quilor200)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUILOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bench controller for Quilor200SH gang-programmer units")
# Wrapped to Debian's width: every line of the extended description below 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Drives up to ten Quilor200SH gang-programmer units, each on its own USB
serial port, and programs SH-series flash and OTP microcontrollers with all
units working in parallel: blank check, erase, program, verify, user data,
the automatic sequence and reads of every chip area, with result tallies,
log files and result records.

Projects keep a whole job; encrypted packages bind a job to one programmer
unit. The program has a window and a console front end for automation
(exit status 0, 1 or 2).

The package also brings a unit simulator (quilor200-sim), a demo bench on
four simulated units (quilor200-demo), the file tools quilor-mkdriver and
quilor-mkfirmware, and a udev rule for the FTDI and Silicon Labs adapters.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies from dpkg-shlibdeps (package dpkg-dev); Qt's plugins are loaded, not linked,
# so they are named: the platform plugins and the SQLite driver of the result records (the
# PostgreSQL driver only for a floor server). udev only recommended: the rule is inert where udev
# does not run.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, fonts-wqy-microhei, libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/postinst;${PROJECT_SOURCE_DIR}/packaging/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
