#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>
#include <memory>

namespace tarnex::pruebas {

namespace {

struct C {
    const char* nombre;
    TipoCampo tipo;
    int tamano = 0;
};

void asegura(BaseDatos& bd, const QString& tabla, std::initializer_list<C> campos) {
    if (!bd.existe_tabla(tabla)) {
        DefTabla t;
        t.Nombre = tabla;
        for (const C& c : campos)
            t.Campos.push_back(DefCampo(QString::fromUtf8(c.nombre), c.tipo, c.tamano));
        t.Indices.push_back(DefIndice(QStringLiteral("PrimaryKey"),
                                      {QString::fromUtf8(campos.begin()->nombre)}, true, true));
        bd.crea_tabla(t);
        return;
    }
    const DefTabla def = bd.definicion_tabla(tabla);
    for (const C& c : campos)
        if (def.posicion_campo(QString::fromUtf8(c.nombre)) < 0)
            bd.agrega_campo(tabla, DefCampo(QString::fromUtf8(c.nombre), c.tipo, c.tamano));
}

constexpr TipoCampo L = TipoCampo::Largo, D = TipoCampo::Doble, S = TipoCampo::Simple,
                    T = TipoCampo::Texto, F = TipoCampo::FechaHora, B = TipoCampo::SiNo,
                    E = TipoCampo::Entero;

// The template is written once per run and kept in memory: every test copies it.
QByteArray& modelo_guardado() {
    static QByteArray bytes;
    return bytes;
}

}  // namespace

void completa_esquema(BaseDatos& bd) {
    Transaccion tr(bd);
    const char* tipos[] = {"Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
                           "Albaranes de Venta", "Facturas de Venta", "Notas de Venta",
                           "Partes de Asistencia", "Pedidos a Proveedores", "Albaranes de Compra",
                           "Facturas de Compra", "Notas de Compra"};
    for (const char* t : tipos) {
        const QString tipo = QString::fromUtf8(t);
        asegura(bd, QStringLiteral("Cabecera ") + tipo,
                {{"Numero", L}, {"Fecha", F}, {"Fecha Aviso", F}, {"Cliente", L},
                 {"Proveedor", L}, {"Obra", L}, {"Representante", L}, {"Moneda", E},
                 {"Descuento PP", S}, {"Gastos", S}, {"Portes", S}, {"Retencion", S},
                 {"Aplicar Comision", T, 15}, {"Comision", S}, {"Pedido Servido", L},
                 {"Pedido Recibido", L}});
        asegura(bd, QStringLiteral("Lineas ") + tipo,
                {{"Numero", L}, {"Linea", L}, {"Articulo", T, 13}, {"Cantidad", S},
                 {"Precio", S}, {"pResiduos", S}, {"Descuento", S}, {"IVA", S}, {"RE", S},
                 {"Coste", S}, {"Tipo", T, 20}, {"Obra", L}});
    }
    asegura(bd, QStringLiteral("Articulos"),
            {{"Referencia", T, 13}, {"Tipo Articulo", T, 20}, {"Familia", L}, {"Compuesto", B},
             {"RecalcularPrecios", B}, {"PrecioAplicado", E}, {"IncrementoVariable", T, 20},
             {"IncrementoFijo", T, 20}, {"PVP 1", D}, {"PVP 2", D}, {"PVP 3", D},
             {"Unidades Bulto", S}, {"Peso", S}, {"Precio Medio Compra", D},
             {"Stock Inicial", D}, {"Stock", D}, {"Ultimo Precio Compra", D}});
    asegura(bd, QStringLiteral("Articulos Compuestos"),
            {{"Articulo", T, 13}, {"Linea", L}, {"Referencia", T, 13}, {"Cantidad", S},
             {"Descuento", S}});
    asegura(bd, QStringLiteral("Fabricaciones"),
            {{"Numero", L}, {"Articulo", T, 13}, {"Cantidad", D}, {"Fecha", F}});
    for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                          "Pagos de Notas de Compra", "Pagos a Representantes",
                          "Pagos a Empleados"})
        asegura(bd, QString::fromUtf8(t),
                {{"Numero Pago", L}, {"Factura", L}, {"Cliente", L}, {"Proveedor", L},
                 {"Representante", L}, {"Empleado", L}, {"Obra", L}, {"Caja", L},
                 {"Vencimiento", F}, {"Estado", T, 20}, {"Importe", S}, {"Moneda", E}});
    asegura(bd, QStringLiteral("Ingresos"),
            {{"Numero Ingreso", L}, {"Fecha", F}, {"Obra", L}, {"Caja", L}, {"Importe", S},
             {"Moneda", E}});
    asegura(bd, QStringLiteral("Gastos"),
            {{"Numero Gasto", L}, {"Fecha", F}, {"Obra", L}, {"Caja", L}, {"Importe", S},
             {"Moneda", E}});
    asegura(bd, QStringLiteral("Partes de Trabajo"),
            {{"Numero Parte", L}});
    asegura(bd, QStringLiteral("Clientes"),
            {{"Codigo", L}, {"Zona", L}, {"Dia Pago 1", E}, {"Dia Pago 2", E}});
    for (const char* t : {"Zonas", "Familias", "Obras", "Cajas", "Tipos de Trabajos"})
        asegura(bd, QString::fromUtf8(t), {{"Codigo", L}, {"Nombre", T, 40}});
    asegura(bd, QStringLiteral("Datos Empresa"), {{"Codigo", L}, {"Contraseña", T, 120}});
    tr.confirma();
}

void PruebaDocumentos::SetUp() {
    PruebaTarnex::SetUp();
    static bool registrado = false;
    if (!registrado) {
        registra_esquema();
        registrado = true;
    }
    if (modelo_guardado().isEmpty()) {
        ASSERT_TRUE(escribe_modelo(ruta(QStringLiteral("MODELO.MDB"))));
        {
            auto b = BaseDatos::abre(ruta(QStringLiteral("MODELO.MDB")));
            completa_esquema(*b);
            b->Close();
        }
        QFile f(ruta(QStringLiteral("MODELO.MDB")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        modelo_guardado() = f.readAll();
        // What writing the template showed is not the test's.
        msg.limpia();
    }
    crea_otra_empresa(QStringLiteral("01.MDB"), 1, QStringLiteral("Empresa de Pruebas"));
    EstadoPrograma& e = estado();
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.MonedaPrincipal = 2;
    e.RelacionMonedas = 166.386;
    e.DecPesetas = 0;
    e.DecEuros = 2;
    e.DecCantidades = 2;
    e.DecDescuento = 2;
    e.DecTotalDocumento = 2;
    e.DecSumasDocumento = 2;
    e.TiposIVA = {21, 10, 4, 0, 0};
    e.TiposRE = {5.2, 1.4, 0.5, 0, 0};
    e.ModoBActivo = true;
}

void PruebaDocumentos::crea_otra_empresa(const QString& fichero, int codigo,
                                         const QString& nombre) {
    {
        QFile f(ruta(fichero));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(modelo_guardado()), modelo_guardado().size());
    }
    auto b = BaseDatos::abre(ruta(fichero));
    b->Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Codigo] = ?, [Nombre] = ?"),
               {codigo, nombre});
    b->Close();
}

BaseDatos& PruebaDocumentos::bd() {
    return base_datos_empresa();
}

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
    int n = 0;
    for (const Linea& l : lineas) {
        QVariantMap m = l.extra;
        m[QStringLiteral("Numero")] = numero;
        m[QStringLiteral("Linea")] = ++n;
        m[QStringLiteral("Articulo")] = l.articulo;
        m[QStringLiteral("Cantidad")] = l.cantidad;
        m[QStringLiteral("Precio")] = l.precio;
        m[QStringLiteral("Descuento")] = l.descuento;
        m[QStringLiteral("IVA")] = l.iva;
        m[QStringLiteral("RE")] = l.re;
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

}  // namespace tarnex::pruebas
