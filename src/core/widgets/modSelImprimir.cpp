#include "core/widgets/modSelImprimir.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColaImpresion.h"
#include "core/widgets/Impresora.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextDocument>
#include <QThread>
#include <algorithm>

namespace tarnex {

namespace {
constexpr long kErrorImpresora = 482;
// The print-engine property where Qt's dialog keeps the options for a CUPS queue.
constexpr auto OpcionesCupsQt = QPrintEngine::PrintEnginePropertyKey(0xfe00);

DialogoImpresora& dialogo() {
    static DialogoImpresora d;
    return d;
}

std::function<QString()>& impresora_sistema() {
    static std::function<QString()> f;
    return f;
}

std::optional<EleccionImpresora> dialogo_sistema(const PeticionImpresora& p) {
    QPrinter impresora(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinterNames().contains(p.impresora))
        impresora.setPrinterName(p.impresora);
    impresora.setPageOrientation(p.orientacion == 2 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    impresora.setCopyCount(std::max(1, p.copias));
    QPrintDialog d(&impresora, QApplication::activeWindow());
    // The print routines draw every page: no range of the program's own. A queue that picks its
    // pages itself (CUPS) still offers one, and gets it with the job.
    d.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (p.opciones & OcultarFichero) d.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (p.opciones & 1) {
        d.setOption(QAbstractPrintDialog::PrintSelection, true);
        d.setPrintRange(QAbstractPrintDialog::Selection);
    }
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    EleccionImpresora e;
    e.impresora = impresora.printerName();
    e.orientacion = impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    e.papel = impresora.pageLayout().pageSize();
    e.doble_cara = impresora.duplex() != QPrinter::DuplexNone;
    e.calidad = impresora.resolution();
    e.copias = impresora.copyCount();
    e.intercalar = impresora.collateCopies();
    if (impresora.outputFormat() == QPrinter::PdfFormat) {
        e.fichero = impresora.outputFileName();
    } else if (QPrintEngine* motor = impresora.printEngine()) {
        // Qt's dialog leaves what the queue does itself (a page range, pages per sheet) in the
        // CUPS options of its printer.
        e.opciones_cola = motor->property(OpcionesCupsQt).toStringList();
    }
    return e;
}

QString predeterminada_sistema() {
    if (impresora_sistema()) return impresora_sistema()();
    return QPrinterInfo::defaultPrinterName();
}

// The installed printer whose name matches; `mayusculas` compares the names in upper case and
// keeps the last match, as the dialog's choice does.
std::optional<QString> busca_instalada(const QString& nombre, bool mayusculas) {
    std::optional<QString> hallada;
    for (const QString& i : impresoras_instaladas()) {
        if (mayusculas ? i.toUpper() == nombre : i == nombre) {
            hallada = i;
            if (!mayusculas) break;
        }
    }
    return hallada;
}

// The PDF file named in the last dialog, and the event-loop level of the command that opened it.
struct FicheroElegido {
    QString ruta;
    int nivel = 0;
};
FicheroElegido& fichero_elegido() {
    static FicheroElegido f;
    return f;
}

// The dialog's choice was for its command: the printer goes back to one copy of everything, on
// paper.
void suelta_eleccion() {
    Impresora& p = Printer();
    p.fija_eleccion({});
    FicheroElegido& f = fichero_elegido();
    if (f.ruta.isEmpty()) return;
    QPrinter& q = p.qprinter();
    if (q.outputFormat() == QPrinter::PdfFormat && q.outputFileName() == f.ruta) {
        q.setOutputFileName(QString());
        q.setOutputFormat(QPrinter::NativeFormat);
        p.setDeviceName(p.DeviceName());
    }
    f.ruta.clear();
}

// The user's next key or click given at the command's own level, or below it, starts another
// command: the run of the dialog's command handles its own keys (its «Cancelar») in loops of its
// own, one level deeper, and lets no input in between.
class FinDeOrden : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (QThread::currentThread() == qApp->thread() &&
                    QThread::currentThread()->loopLevel() <= fichero_elegido().nivel) {
                    qApp->removeEventFilter(this);
                    suelta_eleccion();
                }
                break;
            default: break;
        }
        return QObject::eventFilter(o, e);
    }
};

void vigila_eleccion(const QString& ruta) {
    static FinDeOrden vigia;
    fichero_elegido() = {ruta, QThread::currentThread()->loopLevel()};
    qApp->removeEventFilter(&vigia);
    qApp->installEventFilter(&vigia);
}

// Makes the dialog's choice the current printer's, under the printer's turn. What refuses it, in
// the user's words (empty when applied).
QString aplica_eleccion(Impresora& actual, const EleccionImpresora& e) {
    // Names are compared in capitals, the current one too: setting the current printer again would
    // turn a printer that writes a PDF file to paper.
    const QString elegida = e.impresora.toUpper();
    if (e.fichero.isEmpty() && !elegida.isEmpty() && elegida != actual.DeviceName().toUpper()) {
        // A queue that went away while the dialog was open is told: its paper never goes to the
        // printer that was current before. (The current one, kept, is asked when its job starts.)
        const auto i = busca_instalada(elegida, true);
        if (!i) return texto_cola({EstadoCola::NoExiste, 0, {}}, e.impresora);
        actual.setDeviceName(*i);
    }
    QPrinter& q = actual.qprinter();
    // A file chosen in the dialog is written there; a printer chosen after one prints again.
    suelta_eleccion();
    if (!e.fichero.isEmpty()) {
        q.setOutputFormat(QPrinter::PdfFormat);
        q.setOutputFileName(e.fichero);
    }
    actual.fija_eleccion({std::max(1, e.copias), e.intercalar, e.opciones_cola});
    vigila_eleccion(e.fichero);
    if (e.doble_cara) q.setDuplex(*e.doble_cara ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    actual.setOrientation(e.orientacion);
    if (e.papel && e.papel->isValid()) q.setPageSize(*e.papel);
    if (e.calidad && *e.calidad > 0) q.setResolution(*e.calidad);
    return {};
}
}  // namespace

void fija_dialogo_impresora(DialogoImpresora d) {
    dialogo() = std::move(d);
}

void fija_impresora_sistema(std::function<QString()> predeterminada) {
    impresora_sistema() = std::move(predeterminada);
}

bool dialogo_impresora(qint32 opciones) {
    Impresora& actual = Printer();
    PeticionImpresora p;
    p.impresora = actual.DeviceName();
    p.orientacion = actual.Orientation();
    p.doble_cara = actual.qprinter().duplex() != QPrinter::DuplexNone;
    p.opciones = opciones;
    p.copias = actual.eleccion().copias;
    p.instaladas = impresoras_instaladas();
    // With the print service down the dialog could only offer a file: the user is told why.
    const QString sistema = estado_impresoras_sistema();
    if (!sistema.isEmpty()) MsgBox(sistema, Botones::Aceptar, Icono::Informacion);
    std::optional<EleccionImpresora> e;
    try {
        e = dialogo() ? dialogo()(p) : dialogo_sistema(p);
    } catch (...) {
        return false;
    }
    if (!e) return false;

    // The choice is for the print that follows; one that another print would not let have the
    // printer, or that would change it under that print, is told now. The turn is held while the
    // choice is applied, never across the message that refuses it.
    QString negativa;
    {
        const TurnoImpresora turno(actual);
        negativa = turno ? aplica_eleccion(actual, *e) : texto_impresora_ocupada();
    }
    if (!negativa.isEmpty()) {
        MsgBox(negativa, Botones::Aceptar, Icono::Informacion);
        return false;
    }
    return true;
}

bool fichero_elegido_en_dialogo() {
    const FicheroElegido& f = fichero_elegido();
    const QPrinter& q = Printer().qprinter();
    return !f.ruta.isEmpty() && q.outputFormat() == QPrinter::PdfFormat && q.outputFileName() == f.ruta;
}

void SincronizarImpresora() {
    QString nombre = predeterminada_sistema();
    // The old form "name,driver,port" gives its name.
    nombre = nombre.section(QLatin1Char(','), 0, 0);
    if (nombre.isEmpty())
        throw ErrorTarnex(kErrorImpresora,
                          QStringLiteral("No hay ninguna impresora predeterminada"));
    estado().ImpresoraPredeterminada = nombre;
    if (const auto i = busca_instalada(nombre, false)) Printer().setDeviceName(*i);
}

bool EstablecerImpresoraPredeterminada(const QString& nombre) {
    const QString buscado = nombre.isEmpty() ? estado().ImpresoraPredeterminada : nombre;
    const auto i = busca_instalada(buscado, false);
    if (!i) {
        MsgBox(QStringLiteral("error: ") + QString::number(kErrorImpresora) + QLatin1Char('\r') +
                   QStringLiteral("Description: ") +
                   QStringLiteral("No existe la impresora \"%1\"").arg(buscado),
               Botones::Aceptar, Icono::Ninguno);
        return false;
    }
    {
        // Never under a print that is drawing: its job, and the ones after it, would go to the
        // printer it began on while the program showed this one.
        const TurnoImpresora turno;
        if (turno && Printer().setDeviceName(*i)) return true;
    }
    MsgBox(texto_impresora_ocupada(), Botones::Aceptar, Icono::Informacion);
    return false;
}

bool llena_lista_impresoras(QComboBox* lista) {
    lista->clear();
    const QStringList nombres = impresoras_instaladas();
    if (nombres.isEmpty()) return false;
    const QString actual = Printer().DeviceName();
    int elegida = 0;
    for (int i = 0; i < nombres.size(); ++i) {
        // Qt knows no port: the printer's location stands in its place.
        lista->addItem(nombres[i] + QStringLiteral(" en ") + QPrinterInfo::printerInfo(nombres[i]).location(),
                       nombres[i]);
        if (nombres[i] == actual) elegida = i;
    }
    lista->setCurrentIndex(elegida);
    return true;
}

void muestra_impresora_actual(QComboBox* lista) {
    const int actual = lista->findData(Printer().DeviceName());
    if (actual >= 0) lista->setCurrentIndex(actual);
}

bool elige_impresora_lista(QComboBox* lista, int entrada) {
    const QString nombre = lista->itemData(entrada).toString();
    if (nombre.isEmpty()) return false;
    if (EstablecerImpresoraPredeterminada(nombre)) return true;
    // Refused: the box shows the printer that prints.
    muestra_impresora_actual(lista);
    return false;
}

bool GuardarDocumentoWordPdf(const QString& documento, const QString& pdf) {
    const auto falla = [](const QString& texto) {
        MsgBox(texto, Botones::Aceptar, Icono::Critico);
        return false;
    };
    QFile f(documento);
    if (!f.open(QIODevice::ReadOnly))
        return falla(QStringLiteral("No se puede abrir el documento \"%1\".").arg(documento));
    const QByteArray bytes = f.readAll();
    f.close();

    const QString ext = QFileInfo(documento).suffix().toLower();
    QTextDocument doc;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) {
        doc.setHtml(QString::fromUtf8(bytes));
    } else if (ext == QLatin1String("md") || ext == QLatin1String("markdown")) {
        doc.setMarkdown(QString::fromUtf8(bytes));
    } else if (ext == QLatin1String("txt") || ext == QLatin1String("text") || ext.isEmpty()) {
        doc.setPlainText(QString::fromUtf8(bytes));
    } else {
        return falla(QStringLiteral("No se puede leer el documento \"%1\": su formato no es "
                                    "HTML, Markdown ni texto.")
                         .arg(documento));
    }

    QSaveFile salida(pdf);
    if (!salida.open(QIODevice::WriteOnly))
        return falla(QStringLiteral("No se puede escribir el fichero \"%1\".").arg(pdf));
    {
        QPdfWriter escritor(&salida);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        escritor.setTitle(QFileInfo(documento).completeBaseName());
        doc.print(&escritor);
    }
    if (!salida.commit())
        return falla(QStringLiteral("No se puede escribir el fichero \"%1\".").arg(pdf));
    return true;
}

}  // namespace tarnex
