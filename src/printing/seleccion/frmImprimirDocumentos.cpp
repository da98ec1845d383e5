/*
 * Turns the checked rows of a document list into printer jobs, one PDF, or a PDF handed to the
 * e-mail window. The table name and record code set from outside are only stored; carga() then
 * builds labels, formats, columns and rows from them, so they must be set before it runs. Each
 * output method reads the format and the checked numbers on entry and does the slow part through
 * ejecuta_en_fondo, so later changes in the window do not alter a run under way. Signing, opening
 * and mailing all start from the path escribe_pdf() returns, where an empty path ends the work.
 */
#include "printing/seleccion/frmImprimirDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/modSelImprimir.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/pdf/DocumentoPdf.h"
#include "printing/pdf/FirmaPdf.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace tarnex::seleccion {

namespace {

// One function object shared by all windows of this class. Being a local static, it exists from
// the first call on, so it can be set before a window is made. While it is empty, imprime() uses
// the printer engine.
frmImprimirDocumentos::ImpresionDocumento& impresion() {
    static frmImprimirDocumentos::ImpresionDocumento f;
    return f;
}

// Prints one copy and tells whether the caller may go on. A function set through fija_impresion()
// replaces the engine and its messages: its result is returned as it is. Otherwise a job that was
// not printed is reported here, so callers need not add a message.
bool imprime(qint32 formato, qint32 numero) {
    if (impresion()) return impresion()(formato, numero);
    // A name before :: is looked up among namespaces and types, so the function impresion() above
    // does not hide the namespace of the same name.
    const impresion::ResultadoImpresion r = impresion::imprime_documento_formato(formato, numero, false);
    if (!r.impreso()) impresion::avisa_resultado(r, formato);
    return r.impreso();
}

// A kind with no format made the buttons look broken: say so.
bool hay_formato(const std::optional<qint32>& formato) {
    if (formato) return true;
    MsgBox(QStringLiteral("No hay ningún formato de impresión para este documento."),
           Botones::Aceptar, Icono::Informacion, titulo_programa());
    return false;
}

}  // namespace

// Passing an empty function brings the default engine back. The object is read while documents are
// being printed, so set it before a run starts.
void frmImprimirDocumentos::fija_impresion(ImpresionDocumento f) {
    impresion() = std::move(f);
}

frmImprimirDocumentos::frmImprimirDocumentos(QWidget* padre) : VentanaSeleccion(padre) {
    setObjectName(QStringLiteral("frmImprimirDocumentos"));
    auto* etiCopias = new QLabel(QStringLiteral("Nº de Copias"), this);
    etiCopias->setObjectName(QStringLiteral("etiCampo120"));
    txtNCopias = new QLineEdit(QStringLiteral("1"), this);
    txtNCopias->setObjectName(QStringLiteral("txtNCopias"));
    txtNCopias->setMaxLength(2);
    txtNCopias->setAlignment(Qt::AlignCenter);
    // The validator checks what is typed, not what setText() puts in, so the number carga() writes
    // does not pass through it. Zero is accepted and leads to no print job.
    txtNCopias->setValidator(new QIntValidator(0, 99, txtNCopias));
    txtNCopias->setFixedWidth(40);
    txtNCopias->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), Qt::white));
    etiCopias->setBuddy(txtNCopias);
    chkCopias = new QCheckBox(QStringLiteral("Mostrar Copias por Cliente"), this);
    chkCopias->setObjectName(QStringLiteral("chkCopias"));
    fila_formato()->addSpacing(16);
    fila_formato()->addWidget(etiCopias);
    fila_formato()->addWidget(txtNCopias);
    fila_formato()->addWidget(chkCopias);

    btnImprimir = boton_salida(QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"));
    btnPDF = boton_salida(QStringLiteral("btnPDF"), QStringLiteral("   Crear   &PDF"));
    btnCorreo = boton_salida(QStringLiteral("btnCorreo"), QStringLiteral("&E-Mail"));

    connect(btnImprimir, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btnPDF, &QPushButton::clicked, this, [this] { crear_pdf(); });
    connect(btnCorreo, &QPushButton::clicked, this, [this] { correo(); });
    connect(btnFormato, &QPushButton::clicked, this, [this] { editar_formato(); });
    connect(chkCopias, &QCheckBox::toggled, this, [this] {
        // Before the window has loaded there is no list to rebuild, and carga() reads the box
        // itself when it sets up the columns.
        if (!cargada_) return;
        columnas();
        actualizar();
    });
    resize(900, 480);
}

// Keeps three lists in step: titles, widths and the zero-based positions in derecha. A sales list
// with the copies box checked has widths 1050, 1050, 1100, 850 and 800, with positions 3 and 4 in
// derecha; the generic group has three widths and no such position. A new column needs its title
// and width added at the same place.
void frmImprimirDocumentos::columnas() {
    QStringList titulos = columnas_documentos(tabla_);
    QList<int> anchos = {1050, 1050, 1100, 850};
    QList<int> derecha;
    if (grupo_columnas(tabla_) == Grupo::Generico) {
        anchos = {1050, 1050, 1000};
    } else {
        derecha << 3;
        if (chkCopias->isChecked()) {
            titulos << QStringLiteral("Copias");
            anchos << 800;
            derecha << 4;
        }
    }
    modelo()->fija_columnas(titulos, derecha);
    ajusta_columnas(anchos);
}

// The order matters: the columns are set before the rows come in, and the number of copies is
// worked out last because it depends on the first row listed.
void frmImprimirDocumentos::carga() {
    const QString tipo = tipo_de_tabla(tabla_);
    aplica_rotulos(rotulos_documentos(tabla_));
    carga_formatos(formatos_de(tipo, true));
    carga_campos(tabla_);
    chkCopias->setVisible(grupo_columnas(tabla_) == Grupo::Ventas);
    columnas();
    actualiza_lista();
    const auto& filas = modelo()->filas();
    // With an empty list there is no first row to ask about, so the record code given to the
    // window stands in for its number.
    txtNCopias->setText(copias_iniciales(tabla_, filas.empty() ? codigo_ : filas.front().numero));
}

void frmImprimirDocumentos::actualiza_lista() {
    Criterios c = criterios();
    // The box belongs to this window, not to the criteria the base class gathers, so its state is
    // added here before the rows are read.
    c.copias = chkCopias->isChecked();
    const QString tabla = tabla_;
    refresca(QStringLiteral("Actualizando lista de ") + tipo_de_tabla(tabla_), [&] {
        // The callback takes its own copy of the table name, so it stays valid however long the
        // model keeps it; a reference to the local would not outlive this call.
        modelo()->fija_filas(filas_documentos(tabla, codigo_, c),
                             [tabla](const QString& n) { return total_fila(tabla, n); });
    });
}

void frmImprimirDocumentos::imprimir() {
    const auto formato = formato_elegido();
    // A missing format is told to the user, while an empty list ends quietly. Both are checked
    // before the printer dialog, so it does not open for nothing.
    if (!hay_formato(formato) || modelo()->filas().empty()) return;
    if (!dialogo_impresora(1)) return;
    const int copias = copias_de_texto(txtNCopias->text());
    const QStringList numeros = marcadas();
    // The documents are printed on a worker, one job each, the window alive with «Cancelar» and
    // Escape; a stop comes between two documents.
    qint64 impresos = 0;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Imprimiendo documentos...");
    try {
        const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
            // Progress counts copies, not documents: 3 documents with 2 copies make 6 steps.
            a.fija_total(static_cast<qint64>(numeros.size()) * std::max(copias, 0));
            for (const QString& n : numeros) {
                for (int i = 0; i < copias; ++i) {
                    // Asked before each copy, so a stop can also fall between two copies of one
                    // document.
                    if (a.para()) return;
                    // A document that does not print has said why; the rest would only say it again.
                    if (!imprime(*formato, a_largo(n))) return;
                    a.avanza();
                }
                // A document counts once all its copies are out. With 3 documents of 2 copies, a
                // stop after the third job reports 1 of 3.
                ++impresos;
            }
        }, o);
        if (!completo)
            MsgBox(mensaje_cancelado(QStringLiteral("Impresos %1 de %2 documentos.")
                                         .arg(impresos)
                                         .arg(numeros.size())),
                   Botones::Aceptar, Icono::Informacion, windowTitle());
    } catch (...) {
        muestra_error();
    }
}

// Exceptions are left to the callers, which both catch them. A missing format or an empty
// selection gives the empty path without a message.
QString frmImprimirDocumentos::escribe_pdf() {
    const auto formato = formato_elegido();
    const QStringList numeros = marcadas();
    if (!formato || numeros.isEmpty()) return {};
    std::vector<impresion::DocumentoMarcado> lista;
    // All the listed rows go along, each with its mark: 5 rows with 2 checked make 5 entries, and
    // the first checked number is passed apart.
    for (const Fila& f : modelo()->filas()) lista.push_back({f.numero, f.marcada});
    impresion::ResultadoPdfDocumento r;
    // The documents are drawn on a worker, the window alive; a stop writes no file.
    bool ok = false;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Creando el fichero PDF...");
    const bool completo = ejecuta_en_fondo(this, [&](Avance& a) {
        ok = impresion::documento_pdf(*formato, a_largo(numeros.front()), lista, &r, &a);
    }, o);
    if (!completo) {
        MsgBox(mensaje_cancelado(QStringLiteral("No se ha generado el fichero PDF.")), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return {};
    }
    // The path in r counts only if the engine reported success; otherwise callers get the empty
    // text and stop.
    return ok ? r.ruta : QString();
}

void frmImprimirDocumentos::crear_pdf() {
    try {
        // Checked here as well as in escribe_pdf(), because that one returns an empty path without
        // saying that the format is missing.
        if (!hay_formato(formato_elegido())) return;
        QString ruta = escribe_pdf();
        if (ruta.isEmpty()) return;
        const impresion::AjustesFirmaPdf firma = impresion::lee_ajustes_firma_pdf();
        if (firma.firmar) {
            // A PDF that could not be signed is not opened: the message said why.
            const impresion::ResultadoFirma r = impresion::firma_pdf_empresa(ruta);
            if (!r.firmado) return;
            // From here on the path is that of the signed file, so that is the one opened and
            // named in the message.
            ruta = impresion::ruta_firmada(ruta);
        }
        // With no program to show it, the user is told where the file is.
        if (!abre_asociado(ruta, QStringLiteral("open")))
            MsgBox(QStringLiteral("Se ha creado el fichero ") + QDir::toNativeSeparators(ruta) +
                       QStringLiteral("."),
                   Botones::Aceptar, Icono::Informacion, titulo_programa());
    } catch (...) {
        muestra_error();
    }
}

void frmImprimirDocumentos::correo() {
    try {
        // Read before the PDF is made, since the window stays alive meanwhile and the marks could
        // change; the address must belong to the documents in the file.
        const QStringList numeros = marcadas();
        const QString ruta = escribe_pdf();
        if (ruta.isEmpty()) return;
        EstadoPrograma& e = estado();
        // Address and attachment travel through the shared program state, not as arguments, so
        // they are filled in before the e-mail window is created.
        e.CorreoDireccion = destinatario_correo(tabla_, numeros);
        e.CorreoAdjunto = ruta;
        // The window is owned here and destroyed when this block ends, so it lives no longer than
        // this call.
        std::unique_ptr<QWidget> w(crea_ventana_o_avisa(QStringLiteral("frmCorreos")));
        if (!w) return;
        muestra_ventana(w.get(), true);
    } catch (...) {
        muestra_error();
    }
}

void frmImprimirDocumentos::editar_formato() {
    if (!hay_formato(formato_elegido())) return;
    abre_disenador_formato(QStringLiteral("frmFormatosDocumentos"));
}

}  // namespace tarnex::seleccion
