/*
 * Builds the company database of the documents tests and writes rows into it. A copy of the
 * template becomes 01.MDB, and crea_otra_empresa makes further companies the same way. The row
 * helpers turn name and value pairs into INSERTs with bound values, and their forms without a
 * database argument pass bd() on to the full ones. PruebaDosPuestos runs the same preparation
 * first and then lays the two workstations' options, the user and the masters over it.
 */
#include "EmpresaDocumentos.h"
#include "PuestoAlbaranes.h"

#include "BaseDatosPrueba.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "PlantillaPrueba.h"

#include <QFile>
#include <memory>

namespace tarnex::pruebas {

void PruebaDocumentos::SetUp() {
    PruebaTarnex::SetUp();
    if (plantilla_empresa().isEmpty()) GTEST_FAIL() << "the template was not written";
    // What writing the template showed is not the test's.
    msg.limpia();
    // The file is written and closed here before FicheroEmpresa names it as the current company.
    crea_otra_empresa(QStringLiteral("01.MDB"), 1, QStringLiteral("Empresa de Pruebas"));
    EstadoPrograma& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    fija_euros(true);
    e.ModoBActivo = true;
}

void PruebaDocumentos::crea_otra_empresa(const QString& fichero, int codigo,
                                         const QString& nombre) {
    // ASSERT_TRUE returns from the function it stands in, so this one has to be void, and a failed
    // copy ends it before the file is opened.
    ASSERT_TRUE(copia_plantilla(ruta(fichero)));
    auto b = BaseDatos::abre(ruta(fichero));
    // There is no WHERE: every row of the table takes this code and name.
    b->Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Codigo] = ?, [Nombre] = ?"),
               {codigo, nombre});
    b->Close();
}

BaseDatos& PruebaDocumentos::bd() {
    return base_datos_empresa();
}

// Names, marks and values grow in step, so the nth "?" takes the nth value. With Codigo 1 and
// Nombre "Caja central" the statement has two columns and "?,?". The names are quoted because many
// hold spaces, as "Razon Social" does.
void PruebaDocumentos::fila(BaseDatos& b, const QString& tabla,
                            std::initializer_list<std::pair<QString, QVariant>> valores) {
    QStringList campos, marcas;
    QVariantList v;
    for (const auto& [c, x] : valores) {
        campos << cita_identificador(c);
        marcas << QStringLiteral("?");
        v << x;
    }
    b.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(cita_identificador(tabla), campos.join(','), marcas.join(',')),
              v);
}

void PruebaDocumentos::fila(const QString& tabla,
                            std::initializer_list<std::pair<QString, QVariant>> valores) {
    fila(bd(), tabla, valores);
}

void PruebaDocumentos::documento(BaseDatos& b, const QString& tipo, qint32 numero,
                                 const QVariantMap& cabecera, const std::vector<Linea>& lineas) {
    QVariantMap c = cabecera;
    // The `numero` argument replaces any "Numero" in `cabecera`, while "Moneda" is only filled
    // with 2 when the caller gave none.
    c[QStringLiteral("Numero")] = numero;
    if (!c.contains(QStringLiteral("Moneda"))) c[QStringLiteral("Moneda")] = 2;
    QStringList campos, marcas;
    QVariantList v;
    for (auto it = c.begin(); it != c.end(); ++it) {
        campos << cita_identificador(it.key());
        marcas << QStringLiteral("?");
        v << it.value();
    }
    b.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(cita_identificador(QStringLiteral("Cabecera ") + tipo), campos.join(','),
                       marcas.join(',')),
              v);
    // Lines are numbered from 1 in the order of the vector.
    int n = 0;
    for (const Linea& l : lineas) {
        // The extra fields go in first and the fixed ones over them, so an "Articulo" or "IVA" in
        // `extra` is lost. It serves for other columns only.
        QVariantMap m = l.extra;
        m[QStringLiteral("Numero")] = numero;
        m[QStringLiteral("Linea")] = ++n;
        m[QStringLiteral("Articulo")] = l.articulo;
        m[QStringLiteral("Cantidad")] = l.cantidad;
        m[QStringLiteral("Precio")] = l.precio;
        m[QStringLiteral("Descuento")] = l.descuento;
        m[QStringLiteral("IVA")] = l.iva;
        m[QStringLiteral("RE")] = l.re;
        // The three lists are shared with the header's INSERT and the earlier lines; without
        // emptying them their columns would be repeated.
        campos.clear();
        marcas.clear();
        v.clear();
        for (auto it = m.begin(); it != m.end(); ++it) {
            campos << cita_identificador(it.key());
            marcas << QStringLiteral("?");
            v << it.value();
        }
        b.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(cita_identificador(QStringLiteral("Lineas ") + tipo), campos.join(','),
                           marcas.join(',')),
                  v);
    }
}

void PruebaDocumentos::documento(const QString& tipo, qint32 numero, const QVariantMap& cabecera,
                                 const std::vector<Linea>& lineas) {
    documento(bd(), tipo, numero, cabecera, lineas);
}

void PruebaDocumentos::prepara_servicio() {
    reloj(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    estado().UsuarioActual = QStringLiteral("ana");
    estado().EstadoInicialRecibos = QStringLiteral("Pendiente");
    estado().CajaRecibos = 1;
}

void PruebaDocumentos::maestros_servicio(BaseDatos& b) {
    fila(b, "Articulos", {{"Referencia", "A"}, {"Descripcion", "Artículo A"}, {"Stock", 10.0}});
    fila(b, "Formas de Pago",
         {{"Codigo", 2},
          {"Nombre", "Contado"},
          {"Numero Pagos", 1},
          {"Dias Pago 1", 0},
          {"Porcentaje Pago 1", 100.0}});
    fila(b, "Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Forma de Pago", 2}});
}

void PruebaDosPuestos::SetUp() {
    PruebaDocumentos::SetUp();
    // This comes after the base SetUp so that its options and its clock, 15-06-2026 10:30, are the
    // ones that stay.
    prepara_puesto_albaranes();
    auto u = crea_usuarios();
    inserta_usuario(*u, QStringLiteral("ana"), derechos_usuario());
    maestros_servicio(bd());
    fila(QStringLiteral("Proveedores"),
         {{QStringLiteral("Codigo"), 7}, {QStringLiteral("Razon Social"), QStringLiteral("Proveedor Siete")},
          {QStringLiteral("Forma de Pago"), 2}});
    fija_espera_bloqueo(120000);
    // The restorer sets a fixed 5000 and does not read the earlier wait, so it must agree with the
    // wait other tests expect.
    mientras_dure(Restaurador([] { fija_espera_bloqueo(5000); }));
}

}  // namespace tarnex::pruebas
