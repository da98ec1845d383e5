#pragma once

// A VERI*FACTU record as the AEAT's SuministroInformacion.xsd (IDVersion 1.0) describes it, its
// XML and the check of that XML against the AEAT's schemas, which the program carries.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarnex {

struct IdFacturaVerifactu {
    QString nif;        // IDEmisorFactura
    QString num_serie;  // NumSerieFactura, as printed
    QString fecha;      // dd-mm-yyyy
};

struct DestinatarioVerifactu {
    QString nombre;
    QString nif;                 // a Spanish NIF; empty for a foreign recipient
    QString pais, tipo_id, id;   // IDOtro
};

struct DetalleVerifactu {
    QString impuesto = QStringLiteral("01");
    QString clave_regimen;     // empty: not written
    QString calificacion;      // S1, S2, N1, N2; empty when exenta
    QString exenta;            // E1-E6
    QString tipo;              // TipoImpositivo; empty on not-subject and exempt lines
    QString base;              // BaseImponibleOimporteNoSujeto
    QString cuota;             // CuotaRepercutida
    QString tipo_re, cuota_re;
};

struct SistemaVerifactu {
    QString nombre_razon, nif, nombre_sistema, id_sistema, version, numero_instalacion;
    bool solo_verifactu = false, multi_ot = true, multiples_ot = false;
};

struct RegistroAltaVerifactu {
    IdFacturaVerifactu id;
    QString nombre_emisor;
    QString subsanacion, rechazo_previo;   // empty when absent
    QString tipo_factura;                  // F1, F2, R1-R5
    QString tipo_rectificativa;            // I or S on R1-R5
    QList<IdFacturaVerifactu> rectificadas;
    QString base_rectificada, cuota_rectificada, cuota_recargo_rectificado;   // with S
    QString descripcion;
    bool simplificada_7273 = false;
    std::optional<DestinatarioVerifactu> destinatario;
    QList<DetalleVerifactu> desglose;
    QString cuota_total, importe_total;
    std::optional<IdFacturaVerifactu> anterior;   // the previous record of the chain
    QString huella_anterior;
    SistemaVerifactu sistema;
    QString fecha_hora_huso;
    QString huella;
};

struct RegistroAnulacionVerifactu {
    IdFacturaVerifactu id;
    bool sin_registro_previo = false;
    bool rechazo_previo = false;
    std::optional<IdFacturaVerifactu> anterior;
    QString huella_anterior;
    SistemaVerifactu sistema;
    QString fecha_hora_huso;
    QString huella;
};

// The namespace of the records (prefix sum1) and of a send (prefix sum).
extern const QString NsSuministroInformacion;
extern const QString NsSuministroLR;

// The `sum1:RegistroAlta` / `sum1:RegistroAnulacion` element alone, UTF-8, with its namespace
// declared on it: what the queue keeps and a send carries.
QByteArray xml_registro_alta(const RegistroAltaVerifactu& r);
QByteArray xml_registro_anulacion(const RegistroAnulacionVerifactu& r);

// A send of records (each as above) with its Cabecera: what the AEAT receives.
QByteArray xml_envio_verifactu(const QString& nif, const QString& nombre, const QList<QByteArray>& registros);

// The schema's complaints about a record (sent alone in a request of its own); empty when it
// passes.
QString errores_esquema_verifactu(const QByteArray& registro, const QString& nif, const QString& nombre);

}  // namespace tarnex
