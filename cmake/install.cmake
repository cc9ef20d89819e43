# `cmake --install` puts the engine layer and the toolkit where another game
# finds them with find_package(Quellix CONFIG REQUIRED):
#   include/quellix/{platform,toolkit}/...   headers, as this tree includes them
#   lib/libplatform.a, lib/liborvane.a       the libraries
#   lib/cmake/Quellix/                       targets Quellix::platform, Quellix::orvane
#   share/quellix/assets/                    the toolkit's prefabs and the pictures they use
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)
set(QUELLIX_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quellix)

install(TARGETS platform toolkit_archive toolkit EXPORT QuellixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY platform toolkit DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quellix
        FILES_MATCHING PATTERN "*.h" PATTERN "*.inl")
install(FILES ${CMAKE_BINARY_DIR}/generated/quellix_build_preset.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quellix)
install(DIRECTORY assets/prefabs/debug DESTINATION ${CMAKE_INSTALL_DATADIR}/quellix/assets/prefabs)
install(FILES assets/textures/panel_rounded.png DESTINATION ${CMAKE_INSTALL_DATADIR}/quellix/assets/textures)
install(EXPORT QuellixTargets NAMESPACE Quellix:: DESTINATION ${QUELLIX_CONFIG_DIR})

configure_package_config_file(cmake/QuellixConfig.cmake.in ${CMAKE_BINARY_DIR}/QuellixConfig.cmake
                              INSTALL_DESTINATION ${QUELLIX_CONFIG_DIR}
                              PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/QuellixConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/QuellixConfig.cmake ${CMAKE_BINARY_DIR}/QuellixConfigVersion.cmake
        DESTINATION ${QUELLIX_CONFIG_DIR})
