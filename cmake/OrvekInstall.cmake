# cmake --install: the kit's libraries, its headers and its resource bundle, with a package a game
# finds with find_package(orvek CONFIG REQUIRED) and links as orvek::orvek.
#
#   lib/                       liborvek.a and the platform libraries it links
#   include/orvek/             the entry headers a game includes as <orvek/...>
#   include/orvek/internal/    the kit's own headers, which the entry headers read
#   share/orvek/               the resource bundle com.kestova.orvek
#   lib/cmake/orvek/           the package
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVEK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvek)
set(ORVEK_INSTALL_INTERNAL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/orvek/internal)
set(ORVEK_INSTALL_RESOURCES ${CMAKE_INSTALL_DATADIR}/orvek)

# A sanitised kit needs the sanitiser runtimes in the game that links it.
if(ORVEK_SANITIZE)
  target_link_options(orvek INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

# Only <prefix>/include is on a game's include path: the installed headers' includes are
# rewritten to "orvek/internal/..." below.
install(TARGETS orvek platform_packs platform_render platform_ui platform_services
                platform_foundation
        EXPORT orvekTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvek/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvek
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${ORVEK_INSTALL_INTERNAL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
# The test driver is not part of what a game links.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/
        DESTINATION ${ORVEK_INSTALL_INTERNAL_INCLUDEDIR}/platform
        FILES_MATCHING PATTERN "*.h"
        PATTERN "testing" EXCLUDE)
install(CODE "set(ORVEK_INCLUDE_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/RewriteInstalledIncludes.cmake\")")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/com.kestova.orvek
        DESTINATION ${ORVEK_INSTALL_RESOURCES})

install(EXPORT orvekTargets NAMESPACE orvek:: DESTINATION ${ORVEK_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvekConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/orvekConfig.cmake
                              INSTALL_DESTINATION ${ORVEK_INSTALL_CMAKEDIR}
                              PATH_VARS ORVEK_INSTALL_RESOURCES)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvekConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orvekConfig.cmake ${PROJECT_BINARY_DIR}/orvekConfigVersion.cmake
        DESTINATION ${ORVEK_INSTALL_CMAKEDIR})
