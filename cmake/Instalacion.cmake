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
set(CPACK_PACKAGE_DESCRIPTION
    "Maestros, documentos de venta y compra, almacén con lotes y números de serie, cobros y pagos, formatos de impresión y las obligaciones fiscales de la empresa.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarnex Gestión <tarnex@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, p7zip-full, libqt6sql6-mysql")
set(CPACK_STRIP_FILES ON)
include(CPack)
