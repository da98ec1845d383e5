#include "ui/controls/impresion/ImprimeLista.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/base/Twips.h"
#include "core/codec/Ansi.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QTableView>
#include <QTreeView>
#include <cmath>
#include <vector>

namespace tarnex {

namespace {

// A list as the listing reads it: columns in display order with width (twips), heading and
// alignment; rows with their texts, selected flag and height (twips).
struct Columna {
    int modelo = 0;
    double ancho = 0;
    QString titulo;
    bool derecha = false;
};

QHeaderView* cabecera_de(QAbstractItemView* lista) {
    if (auto* t = qobject_cast<QTreeView*>(lista)) return t->header();
    if (auto* t = qobject_cast<QTableView*>(lista)) return t->horizontalHeader();
    return nullptr;
}

std::vector<Columna> columnas_de(QAbstractItemView* lista) {
    std::vector<Columna> cols;
    const QAbstractItemModel* m = lista->model();
    if (!m) return cols;
    QHeaderView* h = cabecera_de(lista);
    for (int v = 0; v < m->columnCount(); ++v) {
        const int c = h ? h->logicalIndex(v) : v;
        if (h && h->isSectionHidden(c)) continue;
        Columna col;
        col.modelo = c;
        col.ancho = (h ? h->sectionSize(c) : 100) * TwipsPorPixel;
        col.titulo = m->headerData(c, Qt::Horizontal).toString();
        QVariant a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        if (!a.isValid() && m->rowCount() > 0) a = m->index(0, c).data(Qt::TextAlignmentRole);
        col.derecha = a.isValid() && (a.toInt() & Qt::AlignRight);
        cols.push_back(col);
    }
    return cols;
}

double alto_fila(QAbstractItemView* lista, int fila) {
    int px = lista->sizeHintForRow(fila);
    if (px <= 0) px = lista->fontMetrics().height() + 2;
    return px * TwipsPorPixel;
}

double puntos_lista(QAbstractItemView* lista) {
    const double p = lista->font().pointSizeF();
    return p > 0 ? p : 8;
}

bool fila_tomada(QAbstractItemView* lista, int fila, bool solo_seleccion) {
    if (!solo_seleccion) return true;
    const QItemSelectionModel* s = lista->selectionModel();
    return s && s->isRowSelected(fila, QModelIndex());
}

// Places one line of cells at height y: each column from its left edge, a right-aligned text
// ending 0.2 cm before the column's right edge; a column ending less than 1 cm inside the page
// and all after it are left out.
void coloca_linea(SalidaImpresion& p, const std::vector<Columna>& cols, double y,
                  const std::function<QString(const Columna&)>& texto) {
    double x = 0;
    for (const Columna& c : cols) {
        const double izquierda = x;
        x += c.ancho;
        // Tested before moving, so that what follows the line starts below its last text.
        if (x > p.ScaleWidth() - TwipsPorCm) break;
        p.CurrentX = izquierda;
        p.CurrentY = y;
        const QString t = texto(c);
        if (c.derecha) p.CurrentX = x - prepara_medida_texto(t) - 0.2 * TwipsPorCm;
        p.Print(t);
    }
}

QString texto_celda(QAbstractItemView* lista, int fila, const Columna& c) {
    return lista->model()->index(fila, c.modelo).data().toString();
}

}  // namespace

double prepara_medida_texto(const QString& texto) {
    return Printer().TextWidth(texto);
}

void imprime_lineas_empresa(SalidaImpresion& p, double x) {
    auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("Datos Empresa"),
                                                  TipoRecordset::Tabla);
    rs->MoveFirst();
    const auto campo = [&](const char* nombre) {
        return formatea(rs->valor(QString::fromLatin1(nombre)));
    };
    const auto linea = [&](const char* ajuste, const QString& texto) {
        if (GetSetting(QStringLiteral("Opciones"), QString::fromLatin1(ajuste)) !=
            QLatin1String("Si"))
            return;
        p.CurrentX = x;
        p.Print(texto);
    };
    linea("RazonSocialCabeceraEmpresa", campo("Razon Social"));
    linea("DomicilioCabeceraEmpresa", campo("Domicilio"));
    linea("PoblacionCabeceraEmpresa",
          formatea(rs->valor(QStringLiteral("Codigo Postal")), formato::Codigo) +
              QStringLiteral("  ") + campo("Poblacion") + QStringLiteral("  ") + campo("Provincia"));
    linea("TelefonoCabeceraEmpresa", QStringLiteral("Tlf: ") + campo("Telefono 1") +
                                         QStringLiteral("  ") + QStringLiteral("Fax: ") +
                                         campo("Fax"));
    linea("NIFCabeceraEmpresa", QStringLiteral("NIF/CIF: ") + campo("NIF"));
    rs->Close();
}

void cabecera_pagina_listado(QAbstractItemView* lista, const QString& titulo, qint32 pagina,
                             const QString& subtitulo1, const QString& subtitulo2,
                             bool datos_empresa) {
    SalidaImpresion& p = Printer();
    const double puntos = puntos_lista(lista);
    p.setFontName(lista->font().family());
    p.setFontSize(std::floor(1.5 * puntos));
    p.setFontBold(true);
    p.setFontUnderline(true);
    p.Print();
    p.CurrentX =
        std::floor((p.ScaleWidth() - prepara_medida_texto(titulo)) / 2 / TwipsPorCm) * TwipsPorCm;
    p.Print(titulo);
    p.Print();

    p.setFontSize(puntos);
    p.setFontUnderline(false);
    if (datos_empresa) imprime_lineas_empresa(p, TwipsPorCm);

    double y = p.CurrentY;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y;
    p.Print(subtitulo1);
    const QString fecha = QStringLiteral("Fecha: ") + hoy().toString(QStringLiteral("dd-MM-yyyy"));
    p.CurrentX = p.ScaleWidth() - prepara_medida_texto(fecha) - TwipsPorCm;
    p.CurrentY = y;
    p.Print(fecha);

    y += puntos * 30;
    p.CurrentX = TwipsPorCm;
    p.CurrentY = y;
    p.Print(subtitulo2);
    const QString numero = QStringLiteral("Página: ") + QString::number(pagina);
    p.CurrentX = p.ScaleWidth() - prepara_medida_texto(numero) - TwipsPorCm;
    p.CurrentY = y;
    p.Print(numero);

    p.setFontBold(false);
    p.Print();
    p.setFontUnderline(true);
    y += puntos * 35;
    coloca_linea(p, columnas_de(lista), y, [](const Columna& c) { return c.titulo; });
    p.setFontUnderline(false);
}

void imprime_lista(QAbstractItemView* lista, const QString& titulo, bool solo_seleccion,
                   const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1,
                   const QString& cierre2, bool fin, bool cabecera, bool datos_empresa) {
    if (!hay_impresoras()) {
        aviso_sin_impresora();
        return;
    }
    Impresora& p = Printer();
    mensajes().puntero(Puntero::Espera);
    const Fuente guardada = p.Font();
    try {
        if (!lista || !lista->model())
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay lista que imprimir"));
        qint32 pagina = 1;
        if (cabecera) {
            cabecera_pagina_listado(lista, titulo, 1, subtitulo1, subtitulo2, datos_empresa);
        } else {
            QFont f = *p.Font();
            f.setFamily(lista->font().family());
            f.setPointSizeF(puntos_lista(lista));
            f.setBold(false);
            f.setUnderline(false);
            p.setFont(nueva_fuente(f));
        }
        const std::vector<Columna> cols = columnas_de(lista);
        double y = p.CurrentY;
        const int filas = lista->model()->rowCount();
        for (int r = 0; r < filas; ++r) {
            if (!fila_tomada(lista, r, solo_seleccion)) continue;
            const double alto = alto_fila(lista, r);
            y += alto;
            if (y > p.ScaleHeight() - 2 * TwipsPorCm) {
                ++pagina;
                p.NewPage();
                cabecera_pagina_listado(lista, titulo, pagina, subtitulo1, subtitulo2,
                                        datos_empresa);
                y = p.CurrentY + alto;
            }
            coloca_linea(p, cols, y, [&](const Columna& c) { return texto_celda(lista, r, c); });
        }
        p.CurrentX = 0;
        if (!cierre1.isEmpty()) p.Print(cierre1);
        if (!cierre2.isEmpty()) p.Print(cierre2);
        if (fin) p.EndDoc();
        p.setFont(guardada);
        mensajes().puntero(Puntero::Normal);
    } catch (...) {
        // Half a listing is of no use on paper: the job is thrown away before the message.
        p.KillDoc();
        p.setFont(guardada);
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

void exporta_lista_fichero(QAbstractItemView* lista, const QString& fichero, const QString& titulo,
                           bool solo_seleccion, const QString& subtitulo1,
                           const QString& subtitulo2, const QString& cierre1,
                           const QString& cierre2) {
    mensajes().puntero(Puntero::Espera);
    try {
        if (!lista || !lista->model())
            throw ErrorTarnex(errores::ArgumentoNoValido, QStringLiteral("No hay lista que exportar"));
        const std::vector<Columna> cols = columnas_de(lista);
        const double puntos = puntos_lista(lista);
        const auto linea_columnas = [&](const std::function<QString(const Columna&)>& texto) {
            QString l;
            for (const Columna& c : cols) {
                const int ancho = static_cast<int>(std::floor(c.ancho / puntos / 12));
                const QString t = texto(c);
                const QString relleno(std::max<qsizetype>(0, ancho - t.size()), QLatin1Char(' '));
                l += c.derecha ? relleno + t : t + relleno;
            }
            return l;
        };
        const QString sangria(4, QLatin1Char(' '));
        QStringList lineas;
        lineas << QString() << sangria + titulo << QString() << sangria + subtitulo1
               << sangria + subtitulo2 << QString()
               << sangria + QStringLiteral("Fecha: ") + hoy().toString(QStringLiteral("dd-MM-yyyy"))
               << QString() << linea_columnas([](const Columna& c) { return c.titulo; })
               << QString();
        const int filas = lista->model()->rowCount();
        for (int r = 0; r < filas; ++r) {
            if (!fila_tomada(lista, r, solo_seleccion)) continue;
            lineas << linea_columnas([&](const Columna& c) { return texto_celda(lista, r, c); });
        }
        if (filas > 0) lineas << QString();
        if (!cierre1.isEmpty()) lineas << cierre1;
        if (!cierre2.isEmpty()) lineas << cierre2;

        QSaveFile f(fichero);
        if (!f.open(QIODevice::WriteOnly))
            throw ErrorTarnex(errores::ErrorEntradaSalida, f.errorString());
        QByteArray datos;
        for (const QString& l : lineas) datos += a_ansi(l) + "\r\n";
        if (f.write(datos) != datos.size() || !f.commit())
            throw ErrorTarnex(errores::ErrorEntradaSalida, f.errorString());
        mensajes().puntero(Puntero::Normal);
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

}  // namespace tarnex
