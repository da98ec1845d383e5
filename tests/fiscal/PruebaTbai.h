#pragma once

// Fixtures of the TicketBAI tests: a CA with a server and a client certificate (and a stranger's
// client certificate) made with openssl, the agency's test server, the offline schema check and
// the signature check with the xmlsec1 command, and a company file with issued invoices.

#include "ProgramaExterno.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tarnex::pruebas {

// Made once per test program.
struct CertificadosPrueba {
    QString carpeta;
    QString ca;            // CA certificate (PEM)
    QString servidor, clave_servidor;
    QString cliente_p12;   // client certificate and key, password "secreto"
    QString cliente_pem;   // the client certificate alone
    QString extrano_p12;   // a client certificate of another CA, password "secreto"
    QString otra_ca;       // that other CA
};
const CertificadosPrueba& certificados();

// xmllint --nonet --schema against the 1.2.2 revision (or 1.2).
Salida valida_tbai(const QString& fichero, bool revision_122 = true);
// xmlsec1 --verify with the test CA.
Salida verifica_firma(const QString& fichero);
// xmllint --xpath on a file (local names).
QString xpath(const QString& fichero, const QString& expresion);

// The agency, answering as the text of its file "modo" says.
class AgenciaPrueba {
public:
    AgenciaPrueba();
    ~AgenciaPrueba();
    int puerto() const { return puerto_; }
    QString url(const QString& ruta) const;
    void modo(const QString& m);
    // Lets the answers held in "retenida" go.
    void suelta();
    // The bodies received, in order.
    QList<QByteArray> peticiones() const;
    QString cabeceras(int n) const;   // 1-based

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess proceso_;
    int puerto_ = 0;
};

// How a chain store of the program folder is found broken: as a kill leaves it between its making
// and its tables (a new file, or an empty one), and damaged (not a database).
struct AlmacenEstropeado {
    const char* nombre;
    void (*estropea)(const QString& fichero);
};
const std::vector<AlmacenEstropeado>& almacenes_estropeados();

// The decimals that opening a company gives the program state (euros, two decimals).
void decimales_tbai();
// The program state and the settings of a TicketBAI company in Gipuzkoa's test environment,
// signing with `certificado` (password "secreto").
void prepara_tbai(const QString& certificado);
// Points this computer's TicketBAI addresses (alta, and cancellation when given) at a local agency.
void apunta_tbai_a(const QString& alta, const QString& baja = {});

// A company made from the template, with its data, one Spanish and one foreign client, the
// TicketBAI settings pointing at `agencia` and the test certificate.
class PruebaEmpresaTbai : public PruebaTarnex {
protected:
    void SetUp() override;
    void TearDown() override;

    void apunta_a(const AgenciaPrueba& agencia);
    // The new year's company made by the program's own routine from the open one («07.MDB») and
    // opened as the company; the old one's file is given back, open.
    std::shared_ptr<BaseDatos> abre_empresa_del_ano();
    // A sales invoice (or another kind) with lines (quantity, price, VAT, surcharge), issued in
    // series "F26" with the next issued number.
    void factura(qint32 numero, const QList<std::array<double, 4>>& lineas, qint32 cliente = 1,
                 const QString& tipo = QStringLiteral("Facturas de Venta"), qint32 original = 0);
    QVariant valor(const QString& sql, const QVariantList& p = {});
    // The company file `fichero` as the open company.
    void abre(const QString& fichero);

    std::shared_ptr<BaseDatos> bd;
};

}  // namespace tarnex::pruebas
