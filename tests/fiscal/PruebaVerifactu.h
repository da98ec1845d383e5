#pragma once

// Fixtures of the VERI*FACTU sending tests: the test AEAT (tests/fiscal/servidor_aeat.py) over TLS
// with the fiscal tests' certificates, a company of the template declaring to it, and records of
// the shape the issue writes ([Registros VeriFactu]), each with a real RegistroAlta (or
// RegistroAnulacion) that validates against the AEAT's schemas, chained and fingerprinted.

#include "PruebaTbai.h"
#include "RegistroPruebaVerifactu.h"

#include "documents/servicio/ServicioDocumentos.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace tarnex::pruebas {

// An address where no AEAT answers (nothing listens there).
inline const QString UrlSinAeat = QStringLiteral("https://127.0.0.1:1/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");

class AeatPrueba {
public:
    AeatPrueba();
    ~AeatPrueba();
    QString url() const;
    // The text of one of the server's files («modo», «rechazar», «espera», «modo_consulta», «pagina»).
    void pon(const QString& fichero, const QString& texto);
    void modo(const QString& m) { pon(QStringLiteral("modo"), m); }
    void suelta() { pon(QStringLiteral("suelta"), QStringLiteral("1")); }
    // The AEAT's clock set to `momento` (a test whose program runs on a clock of its own), going on
    // from there with this machine's.
    void reloj(const QDateTime& momento) {
        pon(QStringLiteral("adelanto"), QString::number(QDateTime::currentDateTimeUtc().msecsTo(momento) / 1000.0, 'f', 3));
    }
    // Each record received, as "<NumSerieFactura>|<operation>|<fingerprint>|<state>|<Incidencia>".
    QStringList recibidos() const;
    // The number of each record received, in the order they came.
    QStringList numeros_recibidos() const;
    // How many times a number came as a record (of an operation).
    int veces(const QString& num_serie, const QString& operacion = QStringLiteral("Alta")) const;
    // What the server found wrong (bad fingerprints, broken chains, invalid requests): empty when all held.
    QString problemas() const;
    // A kind of problem the test makes on purpose (the lines holding `parte`): the fixture's end
    // fails the test on every other one.
    void admite(const QString& parte) { admitidos_ << parte; }
    QString problemas_no_admitidos() const;
    int peticiones() const;
    QByteArray peticion(int n) const;   // 1-based
    // How many of the requests were queries (ConsultaFactuSistemaFacturacion), from request `desde` on.
    int consultas(int desde = 1) const;
    // Records made elsewhere sown into what the AEAT holds: one JSON object (see servidor_aeat.py's
    // siembra()).
    void siembra(const QString& json);
    QString carpeta() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess proceso_;
    int puerto_ = 0;
    QStringList admitidos_;
};

// A company of the template that declares to the test AEAT (TicketBAI off).
class PruebaEmpresaVerifactu : public PruebaEmpresaTbai {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record of invoice `num_serie` (numbered documents 1, 2, ...), at the chain head.
    qint64 registro(const QString& num_serie, const DatosRegistro& extra = {});
    QString columna(qint64 id, const QString& c);
    int filas(const QString& donde = QStringLiteral("1 = 1"), const QVariantList& p = {});
    // Invoices issued as the program issues them: the document service, the records' own writer
    // and its maker of corrections, in the one series «F26» of sales invoices.
    void emite_como_el_programa();
    // An invoice of one line (`precio` at 21 %) of `fecha`, saved with the program's numbering and
    // issued into `serie`: its number.
    qint32 emite_una_linea(double precio, const QDate& fecha, const QString& serie = QStringLiteral("F26"));
    // The same invoice saved and not issued: its number.
    qint32 guardada_una_linea(double precio, const QDate& fecha);
    // The same, its issue's outcome as the document service gave it (the invoice saved, in `numero`).
    ResultadoDocumento intenta_emitir_una_linea(double precio, const QDate& fecha, const QString& serie, qint32* numero);
    // The series and number an invoice of the open company was issued with ("F26 - 2").
    QString num_serie(qint32 numero);
    // Sends until the queue has nothing the AEAT has not answered.
    void envia_todo();
    // The program's own start-up of the sender (the question at a company's opening), and its end:
    // the pass waited for, the periodic sender removed (it belongs to the test only).
    void arranca_envio_del_programa();
    void para_envio_del_programa();

    AeatPrueba aeat;
    int documentos_ = 0;
};

}  // namespace tarnex::pruebas
