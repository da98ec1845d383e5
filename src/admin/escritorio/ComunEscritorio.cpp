#include "admin/escritorio/ComunEscritorio.h"

#include "core/base/ErrorTarnex.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/widgets/Impresora.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/modSelImprimir.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QTableWidget>
#include <QWidget>

namespace tarnex {

void pinta_color(QWidget* control, QPalette::ColorRole papel, qint32 color) {
    pon_fondo(control, papel, color_rgb(color), true);
}

void muestra_error_de(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) muestra_error(*t);
    else muestra_error(e);
}

void atajo(QWidget* ventana, const QKeySequence& tecla, std::function<void()> accion) {
    auto* s = new QShortcut(tecla, ventana);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, ventana, std::move(accion));
}

std::optional<QString> apertura_escritorio(const QKeyEvent& tecla) {
    if (tecla.key() == Qt::Key_Space && !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QString();
    return EditorCelda::apertura_corriente(tecla);
}

void construye_cinta(ACPRibbon* cinta, QWidget* ventana, const QStringList& grupos,
                     std::initializer_list<BotonCinta> botones, std::function<void(const QString&)> pulsa) {
    cinta->setTheme(3);
    cinta->setImageList(&listaimagenesribbon());
    cinta->setButtonCenter(false);
    cinta->AddTab(QStringLiteral("1"), ventana->windowTitle());
    for (int i = 0; i < grupos.size(); ++i)
        cinta->AddCat(QString::number(i + 1), QStringLiteral("1"), grupos[i], false);
    int id = 0;
    for (const BotonCinta& b : botones)
        cinta->AddButton(QString::number(id++), QString::fromLatin1(b.grupo), QString::fromUtf8(b.rotulo),
                         b.imagen, false, QString::fromUtf8(b.ayuda));
    cinta->Refresh();
    QObject::connect(cinta, &ACPRibbon::ButtonClick, ventana,
                     [pulsa = std::move(pulsa)](const QString&, const QString& rotulo) { pulsa(rotulo); });
}

void cinta_ayuda_salir(ACPRibbon* cinta, QWidget* ventana) {
    construye_cinta(cinta, ventana, {QStringLiteral("Último")},
                    {{"1", "A&yuda", 27, "Ayuda (F1)"}, {"1", "Sa&lir", 29, "Salir (F8, Ctrl+S)"}},
                    [ventana](const QString& rotulo) {
                        if (rotulo == QLatin1String("A&yuda")) AbrirAyuda(ventana->objectName());
                        else if (rotulo == QLatin1String("Sa&lir")) ventana->close();
                    });
}

bool tecla_administracion(QWidget* ventana, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_S && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        ventana->close();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Also in a text box of several lines, which never takes a line break.
        tecla_intro_tabulador(13);
        return true;
    }
    return k->key() == Qt::Key_Escape;
}

void exporta_lista(QTableWidget* lista, const QString& base, const QString& extension) {
    const QString f = base + QLatin1Char('.') + extension;
    bool hecho = false;
    if (extension == QLatin1String("xlsx")) hecho = exporta_rejilla_excel(f, lista);
    else if (extension == QLatin1String("odt")) hecho = exporta_rejilla_odf(f, lista) == ExportacionOdf::Hecha;
    else if (extension == QLatin1String("txt")) hecho = exporta_rejilla_texto(lista, f, QStringLiteral("\t"));
    else if (extension == QLatin1String("htm")) hecho = exporta_rejilla_html(f, lista);
    if (hecho) abre_asociado(f);
}

void imprime_lista(QTableWidget* lista, const QString& titulo1, const QString& titulo2) {
    if (!dialogo_impresora(0)) return;
    try {
        PrinterFlex p;
        p.TextEncabezado1 = titulo1;
        p.TextEncabezado2 = titulo2;
        p.SizeEncabezado1 = 14;
        p.SizeEncabezado2 = 12;
        p.SizePiePagina = 10;
        p.Orientacion = 1;
        p.AjustarColumnas = false;
        p.FinDocumento = true;
        p.ImprimirFlexGrid(lista);
    } catch (const std::exception& e) {
        muestra_error_de(e);
    }
}

}  // namespace tarnex
