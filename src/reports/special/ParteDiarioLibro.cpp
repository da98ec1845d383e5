/*
 * Lays out the sales summary as a list of positioned texts and writes such a list to an xlsx
 * workbook. celdas_parte asks its callback for each figure and knows nothing of where it comes
 * from; escribe_libro_parte only places the texts it is given.
 */
#include "reports/special/ParteDiarioLibro.h"

#include "core/text/Formato.h"

#include <QFile>
#include <xlsxwriter.h>

namespace tarnex::informes {

// Row 1 holds 7 titles and each block takes 4 rows, so the last row is 1 + 4 * 4 = 17. The first
// two blocks give 1 + 3 * 4 = 13 cells each, the last two 1 + 3 * 7 = 22: 7 + 26 + 44 = 77.
std::vector<CeldaParte> celdas_parte(const TextoCaja& caja) {
    std::vector<CeldaParte> r;
    const QStringList titulos{QStringLiteral("PARTE DIARIO"), QStringLiteral("Cantidad"), QStringLiteral("Cantidades"),
                              QStringLiteral("Bases Imponibles"), QStringLiteral("Costes"), QStringLiteral("Beneficios"),
                              QStringLiteral("%Ben.")};
    for (int c = 0; c < titulos.size(); ++c) r.push_back({1, c + 1, titulos[c]});
    const struct {
        const char* titulo;
        int indice;
    } bloques[] = {{"Presupuestos", 0}, {"Pedidos", 1}, {"Albaranes", 2}, {"Facturas", 4}};
    // The first text is the label shown, the second the period name that `caja` expects.
    const char* const periodos[][2] = {{"Dia:", "Dia"}, {"Mes:", "Mes"}, {"Año:", "Anyo"}};
    const QStringList columnas{QStringLiteral("Cantidad"), QStringLiteral("Cantidades"), QStringLiteral("Bases"),
                               QStringLiteral("Costes"), QStringLiteral("Beneficios"), QStringLiteral("Porcentaje")};
    int fila = 2;
    for (const auto& b : bloques) {
        r.push_back({fila++, 1, QString::fromUtf8(b.titulo)});
        for (const auto& p : periodos) {
            r.push_back({fila, 1, QString::fromUtf8(p[0])});
            // Quotes and orders fill only the first three figures; their columns 5 to 7 get no
            // cell.
            const int n = b.indice >= 2 ? 6 : 3;
            for (int c = 0; c < n; ++c) r.push_back({fila, c + 2, caja(columnas[c], QString::fromLatin1(p[1]), b.indice)});
            ++fila;
        }
    }
    return r;
}

bool escribe_libro_parte(const QString& ruta, const std::vector<CeldaParte>& celdas) {
    // Written beside the target and put in place whole, so a failure keeps the earlier workbook.
    const QString parcial = ruta + QStringLiteral(".parcial");
    QFile::remove(parcial);
    const QByteArray nombre = QFile::encodeName(parcial);
    lxw_workbook* libro = workbook_new(nombre.constData());
    if (!libro) return false;
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    bool bien = hoja != nullptr;
    for (const CeldaParte& c : celdas) {
        if (!bien) break;
        const QByteArray t = c.texto.toUtf8();
        // The library counts rows and columns from 0, so cell {1, 1} goes to (0, 0).
        bien = worksheet_write_string(hoja, static_cast<lxw_row_t>(c.fila - 1), static_cast<lxw_col_t>(c.columna - 1),
                                      t.constData(), nullptr) == LXW_NO_ERROR;
    }
    // Closing comes first in the condition so that it runs even after a failed cell: it also frees
    // the workbook.
    bien = workbook_close(libro) == LXW_NO_ERROR && bien;
    if (bien) {
        // QFile::rename does not replace an existing file.
        QFile::remove(ruta);
        bien = QFile::rename(parcial, ruta);
    }
    if (!bien) QFile::remove(parcial);
    return bien;
}

QString titulo_impresion_parte(const QDate& fecha) {
    return QStringLiteral("PARTE ANUAL, MENSUAL Y DIARIO CORRESPONDIENTE AL ") + formatea(QVariant(fecha));
}

}  // namespace tarnex::informes
