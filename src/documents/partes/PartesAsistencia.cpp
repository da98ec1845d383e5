#include "documents/partes/PartesAsistencia.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"

#include <QDateTime>
#include <QTime>

namespace tarnex {

namespace {

const QString Cabecera = QStringLiteral("Cabecera Partes de Asistencia");
const QString Lineas = QStringLiteral("Lineas Partes de Asistencia");

// A typed or stored "HH:mm[:ss]" as a time of day, seconds dropped.
std::optional<QTime> hora_de(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QStringList partes = t.split(QLatin1Char(':'));
    if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
    bool ok_h = false, ok_m = false;
    const int h = partes[0].toInt(&ok_h), m = partes[1].toInt(&ok_m);
    const QTime r(h, m);
    if (!ok_h || !ok_m || !r.isValid()) return std::nullopt;
    return r;
}

QVariant hora_guardada(const QString& texto) {
    return QVariant(hora_de(texto).value_or(QTime(0, 0)));
}

QString a_texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

std::optional<double> horas_parte(const QString& inicio, const QString& fin) {
    const auto i = hora_de(inicio), f = hora_de(fin);
    if (!i || !f) return std::nullopt;
    int minutos = i->secsTo(*f) / 60;
    if (minutos < 0) minutos += 24 * 60;
    return minutos / 60.0;
}

QString hora_parte(const QVariant& guardada) {
    if (!guardada.isValid() || guardada.isNull()) return QStringLiteral("00:00");
    if (guardada.typeId() == QMetaType::QDateTime) return hora_corta(guardada.toDateTime().time());
    if (guardada.typeId() == QMetaType::QTime) return hora_corta(guardada.toTime());
    if (guardada.typeId() == QMetaType::QDate) return QStringLiteral("00:00");
    const auto h = hora_de(guardada.toString().section(QLatin1Char(' '), -1));
    return hora_corta(h.value_or(QTime(0, 0)));
}

bool existe_parte(qint32 numero) {
    return !base_datos_empresa()
                .valor_consulta(QStringLiteral("SELECT 1 FROM [Cabecera Partes de Asistencia] WHERE [Numero] = ?"),
                                {numero})
                .isNull();
}

std::optional<ParteAsistencia> lee_parte(qint32 numero) { return lee_parte(base_datos_empresa(), numero); }

std::optional<ParteAsistencia> lee_parte(BaseDatos& bd, qint32 numero) {
    ParteAsistencia p;
    p.numero = numero;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(Cabecera),
                                   TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) return std::nullopt;
        for (int i = 0; i < rs->Campos(); ++i) p.cabecera.insert(rs->Campo(i).Nombre, rs->valor(i));
    }
    // Labour before material, each by its line number whatever the gaps.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY CASE WHEN [Tipo] = 'Trabajo' "
                       "THEN 0 ELSE 1 END, [Linea]")
            .arg(Lineas),
        TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) {
        LineaParte l;
        l.tipo = a_texto(rs->valor(QStringLiteral("Tipo")));
        l.empleado = rs->valor(QStringLiteral("Empleado")).toInt();
        l.nombre = a_texto(rs->valor(QStringLiteral("Nombre")));
        l.articulo = a_texto(rs->valor(QStringLiteral("Articulo")));
        l.descripcion = a_texto(rs->valor(QStringLiteral("Descripcion")));
        l.numero_serie = a_texto(rs->valor(QStringLiteral("Numero Serie")));
        if (l.tipo == partes::tipo_trabajo()) {
            l.hora_inicio = hora_parte(rs->valor(QStringLiteral("Hora Inicio")));
            l.hora_fin = hora_parte(rs->valor(QStringLiteral("Hora Fin")));
        }
        l.coste = rs->valor(QStringLiteral("Coste")).toDouble();
        l.cantidad = rs->valor(QStringLiteral("Cantidad")).toDouble();
        l.precio = rs->valor(QStringLiteral("Precio")).toDouble();
        l.descuento = rs->valor(QStringLiteral("Descuento")).toDouble();
        l.iva = rs->valor(QStringLiteral("IVA")).toDouble();
        l.re = rs->valor(QStringLiteral("RE")).toDouble();
        p.lineas.push_back(l);
    }
    return p;
}

void escribe_parte(const ParteAsistencia& p, bool nuevo) {
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    QVariantMap cabecera = p.cabecera;
    cabecera.insert(QStringLiteral("Numero"), p.numero);
    if (nuevo) {
        if (existe_parte(p.numero))
            throw ErrorTarnex(3022, QStringLiteral("Ya existe un Parte de Asitencia con ese código."));
        if (!cabecera.contains(QStringLiteral("Moneda")))
            cabecera.insert(QStringLiteral("Moneda"), estado().MonedaPrincipal);
        cabecera.insert(QStringLiteral("Facturado"), false);
    } else {
        // What the conversion wrote and the currency the report was made in stay as stored.
        for (const char* n : {"Moneda", "Documento", "Facturado"}) cabecera.remove(QString::fromLatin1(n));
    }
    QStringList nombres, marcas;
    QVariantList valores;
    for (auto it = cabecera.cbegin(); it != cabecera.cend(); ++it) {
        nombres << QStringLiteral("[") + it.key() + QStringLiteral("]");
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    if (nuevo) {
        bd.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                       .arg(Cabecera, nombres.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                   valores);
    } else {
        QStringList asignaciones;
        for (const QString& n : nombres) asignaciones << n + QStringLiteral(" = ?");
        valores << p.numero;
        if (bd.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE [Numero] = ?")
                           .arg(Cabecera, asignaciones.join(QLatin1Char(','))),
                       valores) == 0)
            throw ErrorTarnex(3021, QStringLiteral("No hay registro activo."));
        bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Lineas), {p.numero});
    }
    int linea_trabajo = 0, linea_material = 0;
    for (const LineaParte& l : p.lineas) {
        const bool trabajo = l.tipo == partes::tipo_trabajo();
        const int linea = trabajo ? ++linea_trabajo : ++linea_material;
        bd.Execute(QStringLiteral("INSERT INTO [%1] ([Numero],[Tipo],[Linea],[Empleado],[Nombre],[Articulo],"
                                  "[Descripcion],[Hora Inicio],[Hora Fin],[Coste],[Cantidad],[Precio],"
                                  "[Descuento],[IVA],[RE],[Numero Serie]) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                       .arg(Lineas),
                   {p.numero, trabajo ? partes::tipo_trabajo() : partes::tipo_material(), linea,
                    trabajo ? l.empleado : 0, trabajo ? l.nombre : QString(), l.articulo, l.descripcion,
                    trabajo ? hora_guardada(l.hora_inicio) : QVariant(),
                    trabajo ? hora_guardada(l.hora_fin) : QVariant(), l.coste, l.cantidad, l.precio,
                    l.descuento, l.iva, l.re, trabajo ? QString() : l.numero_serie});
    }
    t.confirma();
}

void elimina_parte(qint32 numero) {
    BaseDatos& bd = base_datos_empresa();
    Transaccion t(bd);
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Lineas), {numero});
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Cabecera), {numero});
    t.confirma();
}

// --- Conversion ---------------------------------------------------------------------------------

QStringList destinos_parte(bool modo_b) {
    QStringList r = {QStringLiteral("Presupuestos de Venta"), QStringLiteral("Facturas ProForma"),
                     QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta"),
                     QStringLiteral("Facturas de Venta")};
    if (modo_b) r << QStringLiteral("Notas de Venta");
    return r;
}

QString rechaza_conversion(qint32 numero, const QString& destino) {
    const bool factura = destino == QLatin1String("Facturas de Venta") || destino == QLatin1String("Notas de Venta");
    if (!factura) return {};
    const QVariant facturado = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT [Facturado] FROM [Cabecera Partes de Asistencia] WHERE [Numero] = ?"), {numero});
    if (facturado.toBool()) return QStringLiteral("Imposible facturar un parte ya facturado.");
    return {};
}

}  // namespace tarnex
