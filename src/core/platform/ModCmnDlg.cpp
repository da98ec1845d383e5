/*
 * Runs the open-file dialog from the settings in the shared program state and writes the choice
 * back there. dialogo_abrir_fichero copies those settings into a request, hands it to the
 * installed dialog or, when none is installed, to the Qt one, and stores the result only once a
 * usable file name has come back. The state counts file types from 1 and the request from 0, so
 * the index is shifted on the way in and again on the way out.
 */
#include "core/platform/ModCmnDlg.h"

#include "core/base/EstadoPrograma.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tarnex {

namespace {

std::optional<EleccionFichero> dialogo_qt(const PeticionAbrirFichero& p) {
    QFileDialog d(p.propietario, p.titulo, p.carpeta);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    // The descriptions carry their own pattern, as callers write them.
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    if (p.opciones & opciones_dialogo::SoloLectura) d.setOption(QFileDialog::ReadOnly, true);
    if (!p.filtros.isEmpty()) {
        d.setNameFilters(p.filtros);
        if (p.filtro_inicial >= 0 && p.filtro_inicial < p.filtros.size())
            d.selectNameFilter(p.filtros.at(p.filtro_inicial));
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    // The type index is -1 when the dialog's filter is not among those asked for, as with an empty
    // filter list.
    return EleccionFichero{d.selectedFiles().constFirst(),
                           static_cast<int>(p.filtros.indexOf(d.selectedNameFilter()))};
}

DialogoAbrirFichero& dialogo_instalado() {
    static DialogoAbrirFichero d;
    return d;
}

// "Descripción|patrón|..." as the dialog's own file types, "Descripción (patrón)". A pattern list
// "*.a;*.b" becomes "*.a *.b"; a description without its pattern is dropped.
QStringList filtros_qt(const QString& filtro) {
    QStringList r;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString patron = partes.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patron.isEmpty()) continue;
        r << partes.at(i) + QStringLiteral(" (") + patron + QLatin1Char(')');
    }
    return r;
}

}  // namespace

void fija_dialogo_abrir_fichero(DialogoAbrirFichero dialogo) {
    dialogo_instalado() = std::move(dialogo);
}

QString hasta_nulo(const QString& texto) {
    const qsizetype i = texto.indexOf(QChar(0));
    return i < 0 ? texto : texto.left(i);
}

void dialogo_abrir_fichero() {
    EstadoPrograma& e = estado();
    PeticionAbrirFichero p;
    // A window that is null or not a widget gives a null owner, and the dialog opens without a
    // parent.
    p.propietario = qobject_cast<QWidget*>(e.VentanaDialogo.data());
    p.filtros = filtros_qt(e.FiltroDialogo);
    p.filtro_inicial = e.IndiceFiltroDialogo >= 1 ? e.IndiceFiltroDialogo - 1 : -1;
    p.carpeta = e.CarpetaDialogo;
    p.titulo = e.TituloDialogo;
    p.opciones = e.OpcionesDialogo;

    const DialogoAbrirFichero& d = dialogo_instalado();
    const std::optional<EleccionFichero> eleccion = d ? d(p) : dialogo_qt(p);
    if (!eleccion) return;
    // A name that is blank, or empty before its first NUL, counts as a cancel.
    const QString fichero = hasta_nulo(eleccion->fichero.trimmed());
    if (fichero.isEmpty()) return;
    e.FicheroDialogo = fichero;
    e.TituloFicheroDialogo = QFileInfo(fichero).fileName();
    if (eleccion->filtro >= 0) e.IndiceFiltroDialogo = eleccion->filtro + 1;
}

}  // namespace tarnex
