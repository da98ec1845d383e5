# The scripts of the files the program writes for itself on an empty folder (the update databases
# and the template company), made at build time by tools/genera_plantillas.cpp running the schema
# area's base tables and chain with the print area's default formats, and carried as a resource
# by the program's registration: those files are then written from them in one pass each. A
# script is written again only when its text changes.
add_executable(genera_plantillas tools/genera_plantillas.cpp)
target_link_libraries(genera_plantillas PRIVATE tarnex_printing)

set(_plantillas ${CMAKE_BINARY_DIR}/plantillas)
set(_guiones ${_plantillas}/ACT3213.sql ${_plantillas}/ACT340.sql ${_plantillas}/MODELO.sql)
add_custom_command(OUTPUT ${_guiones}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_plantillas}
  # Under the address sanitizer it checks for leaks whatever the tests are told: a statement
  # never finalized keeps its file open, and only the leak shows it.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 $<TARGET_FILE:genera_plantillas> ${_plantillas}
  DEPENDS genera_plantillas
  COMMENT "Writing the scripts of the template company and the update databases")
file(CONFIGURE OUTPUT ${_plantillas}/plantillas.cpp
     CONTENT "// The scripts of the template company and the update databases travel here as a resource.\n")
add_library(tarnex_plantillas STATIC ${_plantillas}/plantillas.cpp)
qt_add_resources(tarnex_plantillas plantillas PREFIX /plantillas BASE ${_plantillas} FILES ${_guiones})
target_link_libraries(tarnex_app INTERFACE tarnex_plantillas)
