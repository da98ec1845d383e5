#pragma once

// The AEAT's VERI*FACTU web service as the program speaks it (SOAP 1.1, document/literal): the
// request that registers records (`RegFactuSistemaFacturacion`), the query of what the AEAT holds
// (`ConsultaFactuSistemaFacturacion`), and the reading of their answers and faults. Texts only:
// nothing here touches a database or the network.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tarnex::verifactu {

inline const QString NsSuministroLR = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/SuministroLR.xsd");
inline const QString NsSuministroInformacion = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/"
    "SuministroInformacion.xsd");
inline const QString NsConsultaLR = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/tike/cont/ws/ConsultaLR.xsd");

// At most this many records go in one request.
inline constexpr int MaximoRegistros = 1000;

// The address of the WSDL's VerifactuSOAP port: www1 (prewww1 under «Pre»), or www10 (prewww10)
// for a seal certificate.
QString url_verifactu(bool pre, bool sello);

struct Obligado {
    QString nif;
    QString nombre;
};

// The whole SOAP envelope of a request carrying `registros` (each a stored `RegistroAlta` or
// `RegistroAnulacion` element, with its namespace declarations) in their order. `incidencia`:
// records delayed by a technical incident (`RemisionVoluntaria`/`Incidencia` «S»).
QByteArray peticion_registro(const Obligado& obligado, const QList<QByteArray>& registros, bool incidencia);

struct IdFactura {
    QString nif;
    QString num_serie;
    QString fecha;   // dd-mm-yyyy
    bool operator==(const IdFactura&) const = default;
};

// The line of the answer for one record.
struct LineaRespuesta {
    IdFactura id;
    QString operacion;        // «Alta» or «Anulacion»
    QString estado;           // «Correcto», «AceptadoConErrores» (either spelling read so), «Incorrecto»
    QString codigo;           // CodigoErrorRegistro
    QString descripcion;      // DescripcionErrorRegistro
    bool duplicado = false;   // RegistroDuplicado came: the AEAT holds the record already
    QString estado_duplicado; // Correcta, AceptadaConErrores, Anulada
    QString id_duplicado;
};

// What an answer body says: the AEAT's answer to the request, a SOAP fault, or nothing readable.
struct RespuestaRegistro {
    enum class Clase { Respuesta, Fallo, Ilegible };
    Clase clase = Clase::Ilegible;
    QString csv;
    QString estado_envio;          // Correcto, ParcialmenteCorrecto, Incorrecto
    int tiempo_espera = 0;         // TiempoEsperaEnvio, seconds
    QList<LineaRespuesta> lineas;
    QString codigo_fallo;          // the «Codigo[nnnn]» of a fault, when it carries one
    QString texto_fallo;           // the fault's faultstring
    // A fault whose code (4xxx) refuses the whole request: the AEAT keeps none of its records.
    bool rechazo_entero() const { return clase == Clase::Fallo && codigo_fallo.startsWith(QLatin1Char('4')) &&
                                         codigo_fallo.size() == 4; }
};
RespuestaRegistro lee_respuesta_registro(const QByteArray& cuerpo);

// The query of what the AEAT holds of the invoices of `ejercicio`/`periodo` (month 1-12), of one
// number when `num_serie` is not empty, of those dated `desde_fecha` or later when it is given,
// going on after `desde` when the last answer had more. The answer is asked with each record's
// SistemaInformatico, which tells whose installation made it.
QByteArray peticion_consulta(const Obligado& obligado, int ejercicio, int periodo, const QString& num_serie,
                             const std::optional<IdFactura>& desde, const QDate& desde_fecha = {});

// The AEAT gives at most this many records in a page of a query.
inline constexpr int MaximoRegistrosPagina = 10000;
// What one record of a query's answer can weigh at its widest (1,000 recipients, 1,000 rectified
// and 1,000 replaced invoices, every text at its schema's width written with character
// references, about 2 MB), and so what a page can: 10,000 of them and the envelope. A page is read
// as it comes, never held whole, so that bound costs no memory: only what is kept of each record
// stays.
inline constexpr qint64 BytesMaximosRegistroConsulta = 4LL * 1024 * 1024;
inline constexpr qint64 TopeRespuestaConsulta = (MaximoRegistrosPagina + 1) * BytesMaximosRegistroConsulta;

struct RegistroConsultado {
    IdFactura id;
    QString huella;
    QString generado;      // its FechaHoraHusoGenRegistro, when the answer gives it
    QString anterior;      // the fingerprint of the record it chains after, when the answer gives it
    QString estado;        // Correcta, AceptadaConErrores, Anulada
    QString codigo;
    QString descripcion;
    // The installation that made it (its SistemaInformatico), when the answer gives it.
    bool con_sistema = false;
    QString nif_sistema, id_sistema, instalacion;
};
struct RespuestaConsulta {
    bool leida = false;             // an answer to the query came and was read
    RespuestaRegistro fallo;        // a fault instead, when there is one
    QString ilegible;               // why an answer that came is not one the AEAT gives, when it is known
    bool mas = false;               // IndicadorPaginacion «S»
    QList<RegistroConsultado> registros;
    std::optional<IdFactura> clave; // where to go on from (ClavePaginacion, else the last one read)
};
RespuestaConsulta lee_respuesta_consulta(const QByteArray& cuerpo);

// An answer to the query read block by block as it comes (OpcionesEnvioAgencia::recibe): only
// what the program keeps of each record is kept, whatever the page weighs.
class LectorConsulta {
public:
    LectorConsulta();
    ~LectorConsulta();
    LectorConsulta(const LectorConsulta&) = delete;
    LectorConsulta& operator=(const LectorConsulta&) = delete;
    void lee(const char* datos, qint64 tamano);
    // What the whole body said (the same at every call once it is read).
    const RespuestaConsulta& respuesta();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The pages of one query of a month: each paging key followed once, at most `MaximoPaginas`
// pages, and a page that brings no record not seen before ends it, so that no answer keeps a
// question asking for ever.
struct PaginacionConsulta {
    // 100 pages of 10,000 records: a million invoices a month.
    static constexpr int MaximoPaginas = 100;
    std::optional<IdFactura> clave;   // where the next page starts
    QStringList seguidas;
    int paginas = 0;
    // After page `c` (bringing `nuevos` records not seen before): true when a next page is to be
    // asked (from `clave`); false when the month is done, or, with `por` told, when it cannot be
    // read whole.
    bool sigue(const RespuestaConsulta& c, int nuevos, QString* por);
    void reinicia();
};

// The state a record takes from the state the AEAT keeps of it (Correcta, AceptadaConErrores,
// Anulada): «Correcto» or «AceptadoConErrores».
QString estado_de_guardado(const QString& guardado);

}  // namespace tarnex::verifactu
