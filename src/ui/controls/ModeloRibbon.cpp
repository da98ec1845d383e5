/*
 * Keeps a ribbon's tabs, groups and buttons in three flat tables joined by text ids, and prepares
 * captions for drawing. Adding checks the table's size and then appends, so positions follow the
 * order of the calls. A group names its tab and a button names its group, but these ids are not
 * checked when added: parts may come in any order, and one with an unmatched id is stored but not
 * found by the look-ups.
 */
#include "ui/controls/ModeloRibbon.h"

#include "ui/controls/ErroresControles.h"
#include "ui/controls/ListaImagenes.h"

namespace tarnex {

namespace {

ErrorTarnex tabla_llena() {
    return ErrorTarnex(errores_controles::SubindiceFueraIntervalo,
                       QStringLiteral("Subíndice fuera del intervalo"));
}

const ListaImagenes& lista_requerida(const ListaImagenes* lista) {
    if (!lista)
        throw ErrorTarnex(errores_controles::ObjetoNoEstablecido,
                          QStringLiteral("La cinta no tiene lista de imágenes"));
    return *lista;
}

}  // namespace

QString en_una_linea(const QString& texto) {
    QString t = texto;
    // Replaces the CR LF pair as one unit; a lone CR or LF stays in the text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return t;
}

QString sin_ampersand(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == QLatin1Char('&')) {
            // A pair is consumed whole, so "A&&&B" gives "A&B": the first two make one "&", the
            // third is dropped as a mark. A single "&" at the end is dropped too.
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('&')) {
                r += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        r += texto.at(i);
    }
    return r;
}

QChar letra_acceso(const QString& texto) {
    // Stops one short of the end, since a final "&" has no letter after it. Pairs are skipped
    // whole, so "A&&&B" gives "B".
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != QLatin1Char('&')) continue;
        if (texto.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto.at(i + 1);
    }
    return {};
}

void ModeloRibbon::AddTab(const QString& zID, const QString& zCaption) {
    if (pestanas_.size() >= MaxPestanas) throw tabla_llena();
    pestanas_.append({zID, en_una_linea(zCaption)});
    // The first tab added becomes current; later ones leave the choice alone unless it is still
    // empty.
    if (pestana_actual_.isEmpty()) pestana_actual_ = zID;
}

bool ModeloRibbon::cambia_titulo_pestana(const QString& zID, const QString& zCaption) {
    for (PestanaRibbon& p : pestanas_)
        if (p.TabID == zID) {
            p.TabCaption = en_una_linea(zCaption);
            return true;
        }
    return false;
}

void ModeloRibbon::AddCat(const QString& zID, const QString& zTab, const QString& zCaption,
                          bool zDlgButton) {
    if (categorias_.size() >= MaxCategorias) throw tabla_llena();
    categorias_.append({zID, zTab, en_una_linea(zCaption), zDlgButton});
}

void ModeloRibbon::AddButton(const ListaImagenes* lista, const QString& zID, const QString& zSubCat,
                             const QString& zCaption, qint16 zPicture, bool zMore,
                             const QString& zToolTip, const QString& zCommand) {
    if (botones_.size() >= MaxBotones) throw tabla_llena();
    BotonRibbon b;
    // Throws on a null list before anything is appended, which also makes the direct use of the
    // pointer below valid.
    b.ButtonPicture = lista_requerida(lista).ListImage(zPicture);
    b.ButtonIcon = lista->ListIcon(zPicture);
    b.ButtonID = zID;
    b.ButtonCat = zSubCat;
    b.ButtonCaption = zCaption;
    b.ButtonToolTip = en_una_linea(zToolTip.isEmpty() ? zCaption : zToolTip);
    b.ButtonPictureIndex = zPicture;
    b.ButtonEnabled = true;
    b.ButtonMore = zMore;
    b.ButtonCommand = zCommand;
    botones_.append(std::move(b));
}

bool ModeloRibbon::ButtonEnable(const ListaImagenes* lista, const QString& zID, bool zEnable) {
    for (BotonRibbon& b : botones_) {
        if (b.ButtonCaption != zID) continue;
        // The stored index is left unchanged, so repeated calls do not drift: with index 4,
        // disabling shows 5 and enabling shows 4 again.
        const int imagen = zEnable ? b.ButtonPictureIndex : b.ButtonPictureIndex + 1;
        b.ButtonPicture = lista_requerida(lista).ListImage(imagen);
        b.ButtonIcon = lista->ListIcon(imagen);
        b.ButtonEnabled = zEnable;
        return true;
    }
    return false;
}

void ModeloRibbon::Reset() {
    pestanas_.clear();
    categorias_.clear();
    botones_.clear();
    // Emptied with the tables so that the next AddTab picks the current tab again.
    pestana_actual_.clear();
}

QVector<int> ModeloRibbon::categorias_actuales() const {
    QVector<int> r;
    if (pestana_actual_.isEmpty()) return r;
    for (int i = 0; i < categorias_.size(); ++i)
        if (!categorias_[i].CatTab.isEmpty() && categorias_[i].CatTab == pestana_actual_) r.append(i);
    return r;
}

QVector<int> ModeloRibbon::botones_de(const QString& cat_id) const {
    QVector<int> r;
    for (int i = 0; i < botones_.size(); ++i)
        if (botones_[i].ButtonCat == cat_id) r.append(i);
    return r;
}

}  // namespace tarnex
