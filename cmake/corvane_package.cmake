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
set(CPACK_COMPONENT_VIEWER_DESCRIPTION "viewer for building models in IFC
Corvane View opens building information models in IFC (IFC2X3 and IFC4, plain or
zipped) and shows them in an interactive 3D view with their structure, properties
and quantities; it cuts, measures, compares revisions and loads plug-ins.")

set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_NAME corvane-view-plugin-sdk)
set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_SECTION devel)
# Headers, sources and a CMake package: the same on every architecture.
set(CPACK_DEBIAN_PLUGIN_SDK_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_PLUGIN_SDK_DESCRIPTION "plug-in SDK of Corvane View
The library a Corvane View plug-in compiles into itself, as the CMake package
CorvanePluginSdk, with the demo plug-in's sources.")

include(CPack)
