# `cmake --install`: the public headers, the static library and the CMake package a host finds with
# find_package(gamelayer) (config, version and the exported target gamelayer::gamelayer).
include(CMakePackageConfigHelpers)

set(GAMELAYER_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gamelayer)

install(TARGETS gamelayer_lib EXPORT gamelayerTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/gamelayer DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")
install(EXPORT gamelayerTargets NAMESPACE gamelayer:: DESTINATION ${GAMELAYER_PACKAGE_DIR})

configure_package_config_file(cmake/gamelayerConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfig.cmake
  INSTALL_DESTINATION ${GAMELAYER_PACKAGE_DIR})
# Before 1.0 a minor version may change the interface: a host asking for 0.1 takes 0.1.x only.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/gamelayerConfigVersion.cmake
  DESTINATION ${GAMELAYER_PACKAGE_DIR})
