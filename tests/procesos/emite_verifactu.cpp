// A second program that issues VERI*FACTU invoices in a company as the program issues them (the
// document service and the records' writer, on the one chain of the issuer) and then sends, for the
// tests of two programs working at once. Arguments: the program folder, the company file in it and
// how many invoices it issues. It prints "listo" and waits for a line before issuing; then it sends
// until the company has nothing left to send and the file "basta" exists beside the company, and
// prints "fin <records answered>".

#include "FacturaUnaLinea.h"
#include "PuestoPrueba.h"
#include "SalidaHijo.h"
#include "core/data/ModBasedatos.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <exception>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// An invoice of one line issued into «F26».
bool emite_una(double precio) {
    BaseDatos& e = base_datos_empresa();
    const qint32 numero = guarda_factura_una_linea(e, precio, QDate::currentDate());
    const ResultadoDocumento r =
        ServicioDocumentos::emite(e, ServicioDocumentos::clase(QStringLiteral("Facturas de Venta")), numero, QStringLiteral("F26"));
    if (r.estado != ResultadoDocumento::Estado::Hecho) escribe_hijo(QStringLiteral("error: ") + r.texto);
    return r.estado == ResultadoDocumento::Estado::Hecho;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(3, "uso: emite_verifactu <carpeta> <empresa> <facturas>");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    // The test's user: its settings, where the certificate's password is kept for this user.
    prepara_puesto(args[1], args[2], QStringLiteral("configuracion"));
    EstadoPrograma& e = estado();
    e.VarianteInstalacion = 3;
    e.DecCantidades = 2;
    e.DecDescuento = 2;
    e.DecSumasDocumento = 2;
    registra_documentos();
    registra_servicios_verifactu();
    try {
        espera_al_test(QStringLiteral("listo"));
        for (int i = 0; i < args[3].toInt(); ++i)
            if (!emite_una(200 + i)) return 1;
        int enviados = 0;
        const QString basta = QDir(args[1]).filePath(QStringLiteral("basta"));
        // Until the condition holds; the guard only ends a hang.
        for (const QDeadlineTimer guarda(600000); !guarda.hasExpired();) {
            enviados += envia_cola_verifactu(true).enviados;
            const int quedan = base_datos_empresa()
                                   .valor_consulta(QStringLiteral("SELECT count(*) FROM [Registros VeriFactu] WHERE Estado "
                                                                  "IN ('Pendiente', 'Enviando')"))
                                   .toInt();
            if (quedan == 0 && QFile::exists(basta)) break;
            QThread::msleep(20);
        }
        e.BaseDatosEmpresa.reset();
        escribe_hijo(QStringLiteral("fin %1").arg(enviados));
        return 0;
    } catch (const std::exception& x) {
        escribe_hijo(QStringLiteral("error: ") + QString::fromUtf8(x.what()));
        return 1;
    }
}
