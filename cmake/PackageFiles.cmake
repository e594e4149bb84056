# The files a Debian package needs beside the programs, made at build time and installed by the
# rules below (included from Packaging.cmake):
#   /usr/share/man/man1/<program>.1.gz      a manual page per program in /usr/bin (help2man, from
#                                           the program's own --help and packaging/man/*.h2m)
#   /usr/share/doc/quilor200/copyright      machine-readable (packaging/copyright)
#   /usr/share/doc/quilor200/changelog.gz   packaging/changelog; its latest entry is the version
#   /usr/share/metainfo/<id>.metainfo.xml   AppStream metadata (packaging/quilor200.metainfo.xml.in)
#   /usr/share/lintian/overrides/quilor200  the lintian tags the package accepts, each with its
#                                           reason (packaging/lintian-overrides), when there is any

# The project's addresses: the mailbox of the maintainers (the package's Maintainer field) and the
# web address under which the source tree is published (the user guide's pictures, for software
# centres). The AppStream id is the component's name for good and does not follow them.
set(QUILOR_MAINTAINER "Quilor200 bench maintainers <maintainers@users.noreply.c-seed-0df46178.example>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(QUILOR_WEB_URL "https://c-seed-0df46178.example/quilor200"
    CACHE STRING "Web address of the published source tree (docs/images below it)")
set(QUILOR_APPSTREAM_ID "example.c_seed_0df46178.quilor200")

set(QUILOR_PACKAGE_FILES_DIR ${CMAKE_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${QUILOR_PACKAGE_FILES_DIR})
find_program(QUILOR_GZIP gzip REQUIRED)

# packaging/changelog is kept by hand; its latest entry must be the project's version, and its
# date is the release date of the AppStream metadata and the date of the manual pages.
set(QUILOR_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILOR_CHANGELOG})
file(STRINGS ${QUILOR_CHANGELOG} QUILOR_CHANGELOG_TOP LIMIT_COUNT 1)
string(REGEX MATCH "^quilor200 \\(([^)]+)\\)" _match "${QUILOR_CHANGELOG_TOP}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog: the latest entry (\"${QUILOR_CHANGELOG_TOP}\") is not "
                        "version ${PROJECT_VERSION}; add an entry for it")
endif()
file(STRINGS ${QUILOR_CHANGELOG} QUILOR_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _match
       "${QUILOR_CHANGELOG_TRAILER}")
set(_day "${CMAKE_MATCH_1}")
set(_month_name "${CMAKE_MATCH_2}")
set(_year "${CMAKE_MATCH_3}")
string(REGEX REPLACE "^0" "" _day "${_day}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months "${_month_name}" _month0)
if(NOT _match OR _month0 LESS 0)
    message(FATAL_ERROR "packaging/changelog: no date in \"${QUILOR_CHANGELOG_TRAILER}\"")
endif()
math(EXPR _month "${_month0} + 1")
# Seconds from 1970-01-01 to that day (the civil-calendar day count), the date help2man prints.
set(_y ${_year})
if(_month LESS_EQUAL 2)
    math(EXPR _y "${_year} - 1")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _yoe "${_y} - ${_era} * 400")
math(EXPR _doy "(153 * ((${_month} + 9) % 12) + 2) / 5 + ${_day} - 1")
math(EXPR _doe "${_yoe} * 365 + ${_yoe} / 4 - ${_yoe} / 100 + ${_doy}")
math(EXPR QUILOR_RELEASE_EPOCH "(${_era} * 146097 + ${_doe} - 719468) * 86400")
if(_day LESS 10)
    set(_day 0${_day})
endif()
if(_month LESS 10)
    set(_month 0${_month})
endif()
set(QUILOR_RELEASE_DATE ${_year}-${_month}-${_day})

add_custom_command(OUTPUT ${QUILOR_PACKAGE_FILES_DIR}/changelog.gz
    COMMAND ${QUILOR_GZIP} -9n -c ${QUILOR_CHANGELOG} > ${QUILOR_PACKAGE_FILES_DIR}/changelog.gz
    DEPENDS ${QUILOR_CHANGELOG}
    COMMENT "Package changelog")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${QUILOR_PACKAGE_FILES_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/quilor200.metainfo.xml.in
               ${QUILOR_PACKAGE_FILES_DIR}/${QUILOR_APPSTREAM_ID}.metainfo.xml @ONLY)
set(QUILOR_PACKAGE_OUTPUTS ${QUILOR_PACKAGE_FILES_DIR}/changelog.gz)

# Manual pages: help2man runs each program's --help (console only, no display), so a page cannot
# drift from the program; the sanitizer builds skip them (nothing there is packaged).
if(QUILOR_SANITIZE)
    set(_man_default OFF)
else()
    set(_man_default ON)
endif()
option(QUILOR_MAN_PAGES "Make the manual pages (needs help2man)" ${_man_default})
set(QUILOR_MAN_PAGE_FILES)
if(QUILOR_MAN_PAGES)
    find_program(QUILOR_HELP2MAN help2man)
    if(NOT QUILOR_HELP2MAN)
        message(WARNING "help2man not found: no manual pages (scripts/setup.sh installs it)")
    endif()
endif()
if(QUILOR_MAN_PAGES AND QUILOR_HELP2MAN)
    # The installed programs, by the names they are installed under: built targets, and scripts
    # of packaging/. A program whose target is missing gets no page (and lintian says so).
    set(_man_sources)
    foreach(_program quilor200 quilor200-sim quilor-mkdriver quilor-mkfirmware)
        if(TARGET ${_program})
            list(APPEND _man_sources "${_program}|$<TARGET_FILE:${_program}>|${_program}")
        else()
            message(WARNING "no target ${_program}: its manual page is not made")
        endif()
    endforeach()
    list(APPEND _man_sources
         "quilor200-demo|${PROJECT_SOURCE_DIR}/packaging/quilor200-demo|${PROJECT_SOURCE_DIR}/packaging/quilor200-demo")
    foreach(_entry IN LISTS _man_sources)
        string(REPLACE "|" ";" _entry "${_entry}")
        list(GET _entry 0 _name)
        list(GET _entry 1 _program)
        list(GET _entry 2 _dependency)
        set(_include ${PROJECT_SOURCE_DIR}/packaging/man/${_name}.h2m)
        set(_page ${QUILOR_PACKAGE_FILES_DIR}/man/${_name}.1.gz)
        add_custom_command(OUTPUT ${_page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILOR_PACKAGE_FILES_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env HELP2MAN=${QUILOR_HELP2MAN}
                    ${PROJECT_SOURCE_DIR}/packaging/man/make-page.sh ${_name} ${_program} ${_include}
                    ${PROJECT_VERSION} ${_page} ${QUILOR_RELEASE_EPOCH}
            DEPENDS ${_dependency} ${_include} ${PROJECT_SOURCE_DIR}/packaging/man/make-page.sh
            COMMENT "Manual page ${_name}(1)")
        list(APPEND QUILOR_MAN_PAGE_FILES ${_page})
    endforeach()
    list(APPEND QUILOR_PACKAGE_OUTPUTS ${QUILOR_MAN_PAGE_FILES})
    install(FILES ${QUILOR_MAN_PAGE_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(quilor_package_files ALL DEPENDS ${QUILOR_PACKAGE_OUTPUTS})

install(FILES ${QUILOR_PACKAGE_FILES_DIR}/copyright ${QUILOR_PACKAGE_FILES_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${QUILOR_PACKAGE_FILES_DIR}/${QUILOR_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Only the override lines count: comments (the reasons) and blank lines alone make no file.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides _overrides REGEX "^[^# \t]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
if(_overrides)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quilor200)
endif()
