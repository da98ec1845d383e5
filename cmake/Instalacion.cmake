# The program on a desktop: `cmake --install build --prefix P` puts it in P/bin, its icon in the
# hicolor theme (the SVG and PNG sizes drawn from it at build time) and its entry in
# P/share/applications; `cpack -G DEB` packs the same files. Everything else the program reads at
# run time is compiled in, apart from what Debian's packages bring (Qt's Spanish translations, 7za).

include(GNUInstallDirs)

set(TARNEX_ESCRITORIO ${CMAKE_SOURCE_DIR}/src/app/escritorio)
set(TARNEX_TAMANOS_ICONO 16 22 24 32 48 64 128 256)
set(TARNEX_ICONOS ${CMAKE_BINARY_DIR}/iconos)

# The PNG sizes are drawn by Qt's own SVG renderer, the one that draws the window icon.
add_executable(pinta_icono ${TARNEX_ESCRITORIO}/pinta_icono.cpp)
target_link_libraries(pinta_icono PRIVATE Qt6::Gui Qt6::Svg)
set(_pngs)
foreach(_lado ${TARNEX_TAMANOS_ICONO})
  list(APPEND _pngs ${TARNEX_ICONOS}/${_lado}x${_lado}/apps/tarnex.png)
endforeach()
add_custom_command(OUTPUT ${_pngs}
  COMMAND pinta_icono ${TARNEX_ESCRITORIO}/tarnex.svg ${TARNEX_ICONOS} ${TARNEX_TAMANOS_ICONO}
  DEPENDS pinta_icono ${TARNEX_ESCRITORIO}/tarnex.svg
  COMMENT "Drawing the program's icon sizes"
  VERBATIM)
add_custom_target(iconos_tarnex ALL DEPENDS ${_pngs})
add_dependencies(tarnex iconos_tarnex)

install(TARGETS tarnex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARNEX_ESCRITORIO}/tarnex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARNEX_ESCRITORIO}/tarnex.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${TARNEX_ICONOS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The Debian package. Its libraries come from what the program links (dpkg-shlibdeps); the
# packages it needs at run time without linking them are named here: Qt's Spanish texts, the 7z
# archiver of the cloud backups and Qt's MySQL driver.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGE_VENDOR "Tarnex Gestión")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gestión comercial y fiscal para pequeñas empresas")
# Lines of the long description stay well within Debian's 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Maestros, documentos de venta y compra, almacén con lotes y\n\
números de serie, cobros y pagos, formatos de impresión y las\n\
obligaciones fiscales de la empresa.")

# Who answers for the package: a setting of the build, by default what Debian's own tools take
# (DEBFULLNAME and DEBEMAIL), else the program's support address.
if(NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(_mantenedor "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(_mantenedor "Tarnex Gestión <soporte@tarnex.es>")
endif()
set(TARNEX_MANTENEDOR "${_mantenedor}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
if(NOT TARNEX_MANTENEDOR MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+[.][^<>@ .]+>$"
   OR TARNEX_MANTENEDOR MATCHES "@(localhost|localdomain)")
  message(FATAL_ERROR "TARNEX_MANTENEDOR must read \"Name <user@domain>\" with a real domain: "
                      "'${TARNEX_MANTENEDOR}'")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNEX_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, p7zip-full, libqt6sql6-mysql")
set(CPACK_STRIP_FILES ON)

# What Debian asks of a package beside the program: its copyright and change log under
# share/doc/tarnex, a manual page, and the AppStream entry that software centres list. Dates come
# from the build's time (SOURCE_DATE_EPOCH when set, for a reproducible package).
string(TIMESTAMP TARNEX_FECHA_VERSION "%Y-%m-%d" UTC)
string(TIMESTAMP TARNEX_ANO_VERSION "%Y" UTC)
string(TIMESTAMP TARNEX_FECHA_CAMBIOS "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(TARNEX_PAQUETE ${CMAKE_BINARY_DIR}/paquete)
configure_file(${TARNEX_ESCRITORIO}/copyright.in ${TARNEX_PAQUETE}/copyright @ONLY)
configure_file(${TARNEX_ESCRITORIO}/changelog.in ${TARNEX_PAQUETE}/changelog.fuente @ONLY)
configure_file(${TARNEX_ESCRITORIO}/tarnex.metainfo.xml.in ${TARNEX_PAQUETE}/es.tarnex.gestion.metainfo.xml @ONLY)
# Compressed as Debian wants them: best compression, no name or time stamp inside.
add_custom_command(OUTPUT ${TARNEX_PAQUETE}/changelog.gz ${TARNEX_PAQUETE}/tarnex.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${TARNEX_PAQUETE}/changelog.fuente ${TARNEX_PAQUETE}/changelog
  COMMAND ${CMAKE_COMMAND} -E copy ${TARNEX_ESCRITORIO}/tarnex.1 ${TARNEX_PAQUETE}/tarnex.1
  COMMAND gzip -9nf ${TARNEX_PAQUETE}/changelog ${TARNEX_PAQUETE}/tarnex.1
  DEPENDS ${TARNEX_PAQUETE}/changelog.fuente ${TARNEX_ESCRITORIO}/tarnex.1
  COMMENT "Compressing the package's change log and manual page"
  VERBATIM)
add_custom_target(documentos_paquete ALL DEPENDS ${TARNEX_PAQUETE}/changelog.gz ${TARNEX_PAQUETE}/tarnex.1.gz)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarnex)
install(FILES ${TARNEX_PAQUETE}/copyright ${TARNEX_PAQUETE}/changelog.gz DESTINATION ${_doc})
install(FILES ${TARNEX_PAQUETE}/tarnex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARNEX_PAQUETE}/es.tarnex.gestion.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
include(CPack)
