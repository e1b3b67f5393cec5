# The Debian packages (cpack -G DEB in a release build): the viewer, "corvane-view", from the
# install component "viewer", and the plug-in SDK apart in "corvane-view-plugin-sdk". The desktop,
# mime and icon caches are Debian's triggers' business: no maintainer scripts.
set(CPACK_PACKAGE_NAME corvane-view)
set(CPACK_PACKAGE_VENDOR CORVANE)
set(CPACK_PACKAGE_CONTACT "CORVANE <support@corvane.example>")
set(CPACK_PACKAGE_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(CPACK_PACKAGE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# A package needs what its components install, not every test program of the build: cpack (and
# the install target) build nothing first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL viewer plugin_sdk)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME corvane-view)
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION graphics)
# The libraries the program links, as dpkg-shlibdeps finds their packages.
set(CPACK_DEBIAN_VIEWER_PACKAGE_SHLIBDEPS ON)
# Lines of the long description stay within 80 columns with the blank the control file adds.
set(CPACK_COMPONENT_VIEWER_DESCRIPTION "viewer for building models in IFC
Corvane View opens building information models in IFC (IFC2X3 and IFC4,
plain or zipped) and shows them in an interactive 3D view with their
structure, properties and quantities; it cuts, measures, compares revisions
and loads plug-ins.")

set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_NAME corvane-view-plugin-sdk)
set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_SECTION devel)
# Headers, sources and a CMake package: the same on every architecture.
set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_PLUGIN_SDK_DESCRIPTION "plug-in SDK of Corvane View
The library a Corvane View plug-in compiles into itself, as the CMake package
CorvanePluginSdk, with the demo plug-in's sources.")

# What Debian asks of every package: the copyright, the changelog (both under share/doc/) and a
# manual page for the program, compressed reproducibly; and the checker's overrides with the
# reasons the program differs from its rules. Made at configure time: cpack builds nothing.
set(CORVANE_DEBIAN_VERSION
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(CORVANE_DEBIAN_SOURCES "${CMAKE_SOURCE_DIR}/app/debian")
set(CORVANE_DEBIAN_FILES "${CMAKE_BINARY_DIR}/debian")
function(corvane_gzip source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source} failed")
  endif()
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()
foreach(component viewer plugin_sdk)
  string(TOUPPER ${component} upper)
  set(CORVANE_DEB_PACKAGE ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  configure_file("${CORVANE_DEBIAN_SOURCES}/changelog.in" "${CORVANE_DEBIAN_FILES}/${CORVANE_DEB_PACKAGE}/changelog.Debian"
    @ONLY)
  corvane_gzip("${CORVANE_DEBIAN_FILES}/${CORVANE_DEB_PACKAGE}/changelog.Debian"
    "${CORVANE_DEBIAN_FILES}/${CORVANE_DEB_PACKAGE}/changelog.Debian.gz")
  install(FILES "${CORVANE_DEBIAN_SOURCES}/copyright" "${CORVANE_DEBIAN_FILES}/${CORVANE_DEB_PACKAGE}/changelog.Debian.gz"
    DESTINATION share/doc/${CORVANE_DEB_PACKAGE} COMPONENT ${component})
  install(FILES "${CORVANE_DEBIAN_SOURCES}/${CORVANE_DEB_PACKAGE}.lintian-overrides"
    DESTINATION share/lintian/overrides RENAME ${CORVANE_DEB_PACKAGE} COMPONENT ${component})
endforeach()
corvane_gzip("${CORVANE_DEBIAN_SOURCES}/corvane-view.1" "${CORVANE_DEBIAN_FILES}/corvane-view.1.gz")
install(FILES "${CORVANE_DEBIAN_FILES}/corvane-view.1.gz" DESTINATION share/man/man1 COMPONENT viewer)
# The generator sums the sizes of the files it packs and follows links doing so: the program's
# link in bin/ counted the program twice. The packages are measured again as dpkg does.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/corvane_deb_installed_size.cmake")

include(CPack)
