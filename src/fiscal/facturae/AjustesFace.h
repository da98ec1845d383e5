#pragma once

// What the electronic invoice window and the electronic-invoicing settings window share: the
// certificate files that the program can sign with, the Facturae tax type list and the address
// of the signing application's download page.

#include <QString>
#include <QStringList>

namespace tarnex {

// The ".pfx" and ".p12" files of "<program folder>/Certificados", by full path, sorted.
QStringList certificados_disponibles();

// The entries of the tax type list; the code of entry i (0 to 4) is "0" followed by i + 1, the
// last one ("Personalizado") takes a code typed by the user.
QStringList entradas_impuesto();
inline constexpr int EntradaPersonalizado = 5;

// How a stored tax code shows: the entry to select (-1 none), the code to show and whether the
// code box is open for typing. Nothing stored gives "01"; 1 to 5 their entry ("03" shows "IGIC:
// Canarias", the box locked); 6 or more, or no number, "Personalizado" with the box open; 0 or
// less, no entry and the box locked.
struct EleccionImpuesto {
    int entrada = 0;
    QString codigo;
    bool editable = false;
};
EleccionImpuesto eleccion_impuesto(const QString& guardado);
// The code that choosing an entry puts in the box; empty for "Personalizado" (the box keeps its
// text).
QString codigo_de_entrada(int entrada);

// The download page of the signing application: the public administration's page, the program's
// own. A company file's «face/UrlAutoFirma» is never read: a file made elsewhere would choose
// which program the user fetches and runs.
QString url_autofirma();

}  // namespace tarnex
