#pragma once

// Fixture databases for tests, built through the data layer's own definitions.
//
//   auto bd = pruebas::crea_empresa();            // "01.MDB" in the program folder, FicheroEmpresa set
//   pruebas::inserta(*bd, "Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}});
//
// The tables hold the fields that the core routines and their tests name, not the whole template
// of a company: add what a test needs with `crea_tabla` or `BaseDatos::agrega_campo`.
//
// - crea_articulos: [Articulos] Referencia Text(25) key; Descripcion Text(60); Referencia
//   Proveedor 1 Text(25); Stock, PVP1, Ultimo Precio Compra, Precio Medio Compra, Precio Compra
//   Proveedor 1, Precio Compra Proveedor 3 Double; Familia Long. Indexes: PrimaryKey(Referencia),
//   Descripcion(Descripcion), ART_ZRPRO(Referencia Proveedor 1).
// - crea_clientes: [Clientes] Codigo Long key; Razon Social Text(250); NIF Text(15); Riesgo
//   Double; Inactivo Yes/No. Indexes: PrimaryKey(Codigo), Razon Social(Razon Social).
// - crea_datos_empresa: [Datos Empresa] Nombre, Razon Social, Domicilio, NIF, Decimales Euros
//   (Byte), IRPF (Double); no index; one row ("Empresa de Pruebas").
// - crea_cabecera("Facturas de Venta"): [Cabecera Facturas de Venta] Numero Long key; Fecha
//   Date; Cliente Long; Total Double; Facturado Yes/No; Documento Text(50).
// - crea_lineas("Facturas de Venta", 15, 40): [Lineas Facturas de Venta] Numero Long; Linea
//   Long; Cantidad Double; Articulo Text(n) at position 3; Descripcion Text(m) at position 4;
//   Precio Double. Indexes: PrimaryKey(Numero, Linea), Articulo(Articulo).
// - crea_usuarios: a users database with [Usuarios] Usuario Text(20) key; Contraseña Text(255);
//   Nombre Text(50); one Yes/No column per right code (`derechos_usuario()`), all No by default.

#include "core/data/BaseDatos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace tarnex::pruebas {

// A new empty database file, named relative to the program folder.
std::shared_ptr<BaseDatos> crea_base(const QString& fichero);

void crea_tabla(BaseDatos& bd, const QString& nombre, std::vector<DefCampo> campos,
                std::vector<DefIndice> indices = {});

// Adds one row; the pairs are (field, value).
void inserta(BaseDatos& bd, const QString& tabla,
             std::initializer_list<std::pair<QString, QVariant>> valores);

void crea_articulos(BaseDatos& bd);
void crea_clientes(BaseDatos& bd);
void crea_datos_empresa(BaseDatos& bd);
void crea_cabecera(BaseDatos& bd, const QString& tipo);
void crea_lineas(BaseDatos& bd, const QString& tipo, int ancho_articulo = 25,
                 int ancho_descripcion = 60);

// The 39 right codes, "C11" to "C164".
QStringList derechos_usuario();

// The users database (FicheroUsuarios is set to its name) with [Usuarios].
std::shared_ptr<BaseDatos> crea_usuarios(const QString& fichero = QStringLiteral("USUARIOS.MDB"));
// A user row holding the rights given (the other rights No).
void inserta_usuario(BaseDatos& bd, const QString& usuario, const QStringList& derechos);

// A company file with every table above (headers and lines of "Facturas de Venta"), one row of
// [Datos Empresa], FicheroEmpresa set to its name and BaseDatosEmpresa open on it.
std::shared_ptr<BaseDatos> crea_empresa(const QString& fichero = QStringLiteral("01.MDB"));

}  // namespace tarnex::pruebas
