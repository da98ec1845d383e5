#pragma once

#include "PruebaTesoreria.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "treasury/sepa/RemesaSepa.h"
#include "treasury/sepa/SepaHistoricoEmision.h"
#include "users/GuardaEmpresa.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <initializer_list>
#include <memory>

namespace tarnex::pruebas {

// Receipts of one client (45) sealed as the program stores them, their remittances and the SEPA
// files made of them through the builder's window.
class PruebaRemesasCliente : public PruebaTesoreria {
protected:
    static inline const QString Recibos = QStringLiteral("Recibos de Clientes");
    static inline const QString Cuenta = QStringLiteral("ES7000491500010512345678");

    void TearDown() override {
        emision.reset();
        fija_apertura_escritorio({});
        PruebaTesoreria::TearDown();
    }

    // A receipt of client 45 due 05-06-2024 of invoice 2400001, stored by the program (sealed).
    void recibo(qint32 n, double importe) {
        const QVariantMap v{{"Numero", n},       {"Cliente", 45},     {"Importe", importe}, {"Factura", 2400001},
                            {"Vencimiento", QDate(2024, 6, 5)}, {"Estado", "Pendiente"}, {"Moneda", 2},
                            {"IBAN", "ES70"},    {"Entidad", "0049"}, {"Sucursal", "1500"}, {"DC", "01"},
                            {"Cuenta", "0512345678"}};
        EscrituraSellada(Recibos, n, [&] { inserta(Recibos, v); });
    }
    // A stored remittance of those receipts.
    qint32 remesa(const QList<qint32>& numeros) {
        Remesa r;
        r.cabecera = cabecera_nueva();
        r.cabecera.titulo = QStringLiteral("Remesa");
        for (qint32 n : numeros)
            r.lineas << LineaRemesa{QString::number(n), "CLIENTE UNO SA", Cuenta,
                                    texto_numero(fila(Recibos, "Numero", n).value("Importe").toDouble()), "Pendiente",
                                    false};
        totales_remesa(r.lineas, r.cabecera.recibos, r.cabecera.total);
        return guarda_remesa(r);
    }
    // "&Procesar" in the builder on that remittance, the file saved as `nombre`; the message
    // boxes answered in order. The builder stays open (`emision`) for the test to look at.
    void procesa_remesa(qint32 numero, const QString& nombre, std::initializer_list<Respuesta> respuestas) {
        emision = std::make_unique<SepaHistoricoEmision>();
        emision->setProperty("consulta", numero);
        emision->inicio_formulario();
        emision->show();
        procesa();
        for (Respuesta r : respuestas) msg.responde(r);
        msg.responde_texto(ruta(nombre));
        emision->findChild<QPushButton*>("btnProcesar")->click();
        // An answer the program did not ask for is not left for the next one.
        while (msg.respuestas_pendientes()) {
            if (msg.pide_texto({}, {}, {}, false)) continue;
            msg.mensaje({}, Botones::Aceptar, Icono::Ninguno, {});
        }
    }
    // The receipts a SEPA file debits, in its order.
    QStringList lleva_sin_validar(const QString& nombre) {
        if (!QFile::exists(ruta(nombre))) return {};
        QProcess p;
        p.start("xmllint", {"--nonet", "--xpath", "//*[local-name()='MndtId']/text()", ruta(nombre)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QString dicho() const { return msg.textos_mostrados().join(" | "); }
    // The company that makes the remittances, client 45 of the receipts, the day 05-06-2024 and
    // the desktop's opening of the files made.
    void remesadora_del_dia() {
        empresa_remesadora(QStringLiteral("B46123451"), QStringLiteral("Talleres Uno SL"), QStringLiteral("C/ Mayor 1, Valencia"));
        inserta_cliente(45, QStringLiteral("CLIENTE UNO SA"));
        reloj(QDateTime(QDate(2024, 6, 5), QTime(10, 30, 0)));
        fija_apertura_escritorio([](const QUrl&) { return true; });
    }
    // "Crear Nueva Empresa" of the open company as company 7, then company 7 opened.
    void empresa_nueva(bool conservar) {
        ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "Razón"}, {28, "2025"}}, conservar)) << dicho().toStdString();
        cierra_base_datos_auxiliar();
        estado().BaseDatosEmpresa.reset();
        estado().FicheroEmpresa = QStringLiteral("07.MDB");
        msg.limpia();
    }

    std::unique_ptr<SepaHistoricoEmision> emision;
};

}  // namespace tarnex::pruebas
