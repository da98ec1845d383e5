#pragma once

// The company and users databases of the tests, one schema for all of them, built through the
// data layer's own definitions.
//
//   auto bd = pruebas::crea_empresa();        // "01.MDB", FicheroEmpresa and BaseDatosEmpresa set
//   pruebas::inserta(*bd, "Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}});
//
//   auto emp = pruebas::EmpresaPrueba::normal(2, "ACME");   // another company's file, closed
//   emp.datos["Contraseña"] = cifra_clave("x");
//   emp.crea(ruta("02.MDB"));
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
// - [Datos Empresa]: Codigo Long key; the identity (Nombre, Razon Social, Domicilio, Provincia,
//   Telefono 1, Fax, NIF, E-Mail, Codigo Postal, Poblacion, Registro Mercantil); Año; the options
//   that opening a company reads (Dual, Avisar Riesgo, Actualizar PVP, IRPF, Caja Recibos, Caja
//   Pagos, Estado, Decimales Pesetas / Euros / Cantidades / Descuento, Moneda Principal, Preguntar
//   Numero Serie); Contraseña Text(120). One row, from EmpresaPrueba::datos.
// - [Tipos de Impuestos]: Codigo Long key; IVA, Recargo Single.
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
#include <QVariantMap>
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
void crea_cabecera(BaseDatos& bd, const QString& tipo);
void crea_lineas(BaseDatos& bd, const QString& tipo, int ancho_articulo = 25,
                 int ancho_descripcion = 60);

// A company file: every table above, with its [Datos Empresa] row and tax types as given here.
struct EmpresaPrueba {
    QVariantMap datos;                              // fields of the [Datos Empresa] record
    bool con_registro = true;                       // false: [Datos Empresa] has no record
    bool con_numero_serie = true;                   // [Datos Empresa] has "Preguntar Numero Serie"
    std::vector<std::pair<double, double>> tipos;   // IVA and Recargo, in key order

    // A company with code `codigo`, that name and ordinary options.
    static EmpresaPrueba normal(int codigo = 2, const QString& nombre = QStringLiteral("ACME"));

    // Builds the company in an empty database.
    void construye(BaseDatos& bd) const;
    // Creates the file (a name in the program folder or an absolute path) and closes it.
    void crea(const QString& fichero) const;
};

// The company "Empresa de Pruebas" (code 1) in `fichero`, FicheroEmpresa set to its name and
// BaseDatosEmpresa open on it.
std::shared_ptr<BaseDatos> crea_empresa(const QString& fichero = QStringLiteral("01.MDB"));

// The 39 right codes, "C11" to "C164".
QStringList derechos_usuario();

// The users database (FicheroUsuarios is set to its name) with [Usuarios].
std::shared_ptr<BaseDatos> crea_usuarios(const QString& fichero = QStringLiteral("USUARIOS.MDB"));
// A user row holding the rights given (the other rights No).
void inserta_usuario(BaseDatos& bd, const QString& usuario, const QStringList& derechos);

// Keys of the rows a "contains" search through the table's search index finds in a column,
// in key order.
QStringList hallados_por_indice(BaseDatos& bd, const QString& tabla, const QString& clave,
                                const QString& columna, const QString& texto);

}  // namespace tarnex::pruebas
