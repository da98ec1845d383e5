// A second program that issues VERI*FACTU invoices in a company as the program issues them (the
// document service and the records' writer, on the one chain of the issuer) and then sends, for the
// tests of two programs working at once. Arguments: the program folder, the company file in it and
// how many invoices it issues. It prints "listo" and waits for a line before issuing; then it sends
// until the company has nothing left to send and the file "basta" exists beside the company, and
// prints "fin <records answered>".

#include "SalidaHijo.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>
#include <exception>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

// An invoice of one line, saved with the program's numbering and issued into «F26».
bool emite_una(double precio) {
    BaseDatos& e = base_datos_empresa();
    qint32 numero = 0;
    {
        Transaccion t(e);
        numero = ServicioDocumentos::numero_nuevo(e, ServicioDocumentos::clase(Factura), 26);
        e.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, [Razon Social], Domicilio, "
                  "[Codigo Postal], Moneda) VALUES (?, ?, 1, 'CLIENTE ESPAÑOL SA', 'Gran Vía 1', 48001, 2)",
                  {numero, QDate::currentDate()});
        e.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, "
                  "Descuento, IVA, RE) VALUES (?, 1, 'A1', 'Tornillo de acero', 1, ?, 0, 21, 0)",
                  {numero, precio});
        SelloHashDocumento(Factura, numero, true);
        t.confirma();
    }
    const ResultadoDocumento r = ServicioDocumentos::emite(e, ServicioDocumentos::clase(Factura), numero, QStringLiteral("F26"));
    if (r.estado != ResultadoDocumento::Estado::Hecho) escribe_hijo(QStringLiteral("error: ") + r.texto);
    return r.estado == ResultadoDocumento::Estado::Hecho;
}

}  // namespace

int main(int argc, char** argv) {
    const ProgramaHijo programa(argc, argv);
    const std::optional<QStringList> argumentos = programa.argumentos(3, "uso: emite_verifactu <carpeta> <empresa> <facturas>");
    if (!argumentos) return 2;
    const QStringList& args = *argumentos;
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = args[1];
    // The test's user: its settings, where the certificate's password is kept for this user.
    fija_carpeta_configuracion(QDir(args[1]).filePath(QStringLiteral("configuracion")));
    e.FicheroEmpresa = args[2];
    e.VarianteInstalacion = 3;
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecCantidades = 2;
    e.DecDescuento = 2;
    e.DecTotalDocumento = 2;
    e.DecSumasDocumento = 2;
    registra_documentos();
    registra_servicios_verifactu();
    try {
        espera_al_test(QStringLiteral("listo"));
        for (int i = 0; i < args[3].toInt(); ++i)
            if (!emite_una(200 + i)) return 1;
        int enviados = 0;
        const QString basta = QDir(args[1]).filePath(QStringLiteral("basta"));
        for (int vuelta = 0; vuelta < 20000; ++vuelta) {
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
