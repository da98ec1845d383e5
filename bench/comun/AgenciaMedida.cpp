/*
 * Runs the openssl tool to make throwaway certificates for a local test agency, starts that
 * agency's Python server, gathers libcurl's answers and opens a template company. The certificates
 * build on one another inside a single folder: the CA comes first, because firmado signs with its
 * ca.pem and ca.key, and the PKCS#12 bundle last, because it packs the client's finished
 * certificate and key.
 */
#include "AgenciaMedida.h"

#include "core/base/EstadoPrograma.h"
#include "schema/PlantillaEmpresa.h"

#include <QByteArray>
#include <QFile>

namespace tarnex::medida {

namespace {

// A certificate `nombre` signed by the folder's CA, with the extensions `ext`.
void firmado(const QString& d, const QString& nombre, const QString& subj, const QString& ext) {
    openssl(d, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nombre + ".key", "-out", nombre + ".csr", "-subj", subj});
    QFile e(d + "/" + nombre + ".ext");
    e.open(QIODevice::WriteOnly);
    e.write(ext.toUtf8());
    // Closed before openssl starts, so that the extensions are flushed to the file that -extfile
    // reads.
    e.close();
    openssl(d, {"x509", "-req", "-in", nombre + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                nombre + ".pem", "-days", "30", "-extfile", nombre + ".ext"});
}

}  // namespace

void openssl(const QString& dir, const QStringList& argumentos) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), argumentos);
    // Blocks for up to 60 s, so that one step's files are written before the next step needs them.
    p.waitForFinished(60000);
}

void certificados_agencia(const QString& d) {
    openssl(d, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "30",
                "-subj", "/CN=CA BENCH"});
    firmado(d, "servidor", "/CN=127.0.0.1", "subjectAltName=IP:127.0.0.1\n");
    firmado(d, "cliente", "/CN=EMPRESA DE PRUEBAS/serialNumber=B00000034", "keyUsage=digitalSignature\n");
    openssl(d, {"pkcs12", "-export", "-in", "cliente.pem", "-inkey", "cliente.key", "-out", "cliente.p12", "-passout",
                "pass:secreto"});
}

int arranca_servidor(QProcess& p, const QString& script, const QStringList& argumentos) {
    p.start(QStringLiteral("python3"), QStringList{script} + argumentos);
    p.waitForStarted();
    p.waitForReadyRead(60000);
    // A first line that is missing or not a number gives 0.
    return p.readLine().trimmed().toInt();
}

std::size_t junta(char* p, std::size_t t, std::size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(p, static_cast<qsizetype>(t * n));
    // libcurl takes any other count as a failed write and aborts the transfer.
    return t * n;
}

std::shared_ptr<BaseDatos> abre_modelo_en(const QString& dir) {
    escribe_modelo(dir + "/MODELO.MDB");
    QFile::copy(dir + "/MODELO.MDB", dir + "/01.MDB");
    estado().FicheroEmpresa = "01.MDB";
    auto bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    return bd;
}

}  // namespace tarnex::medida
