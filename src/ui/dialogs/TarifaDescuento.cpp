/*
 * Builds the rows, headers and title for the kinds of list the article picker shows, and sorts
 * rows by their text. A caller gives the same `modelo` to columnas, titulo and llena, and the
 * cells of a row follow the order of that kind's columns. llena reads the company database through
 * abre and turns the values into text, while a Lector absorbs cell failures so that one bad field
 * doesn't stop the list. The finished Lista serves resultados for the chosen row, and its rows can
 * go through ordena with the column and direction held by OrdenColumnas.
 */
#include "ui/dialogs/TarifaDescuento.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BusquedasClave.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

namespace tarnex::tarifa {

namespace {

QString Seccion() { return QStringLiteral("Opciones"); }
QString ClaveVendidos() { return QStringLiteral("Chk_Vendidos"); }

// Reads one cell; the first failure is kept to be shown once the rows are built.
class Lector {
public:
    // `f` runs inside this call, so the lambdas given to it may capture locals by reference. A
    // failure gives an empty text, which keeps the later cells of the row in their own columns.
    QString lee(const std::function<QString()>& f) {
        try {
            return f();
        } catch (const ErrorTarnex& e) {
            // Later errors are dropped: nine unreadable price fields give one message, not nine.
            if (!error_) error_ = e;
        } catch (const std::exception& e) {
            if (!error_) error_ = ErrorTarnex(0, QString::fromLocal8Bit(e.what()));
        }
        return {};
    }
    void informa() const {
        if (error_) muestra_error(*error_);
    }

private:
    std::optional<ErrorTarnex> error_;
};

// The values travel in `parametros`, one for each "?" in order, so a reference with a quote in it
// doesn't alter the statement.
std::unique_ptr<Recordset> abre(const QString& sql, const QVariantList& parametros) {
    return base_datos_empresa().OpenRecordset(sql, TipoRecordset::Dinamico, parametros);
}

// The group of a record's `Tabla Descuento` (0 when missing or empty).
qint32 grupo(const QString& tabla, const QVariant& clave) {
    return a_largo(descripcion_codigo(tabla, clave, QStringLiteral("Tabla Descuento")));
}

}  // namespace

// The order here is a contract with llena, which fills its cells by position. `marcada` sorts
// nothing: it only gives OrdenColumnas its first triangle, as with the lots, whose query already
// orders by Caducidad.
std::vector<Columna> columnas(const QString& modelo) {
    if (modelo == Tarifas)
        return {{QStringLiteral("Tarifa"), 900, false, true},
                {QStringLiteral("Precio"), 1500, true, false}};
    if (modelo == TablaDescuentos)
        return {{QStringLiteral("Tipo"), 1000, false, true},
                {QStringLiteral("% Descuento"), 1400, true, false}};
    if (modelo == Lotes)
        return {{QStringLiteral("Lote"), 950, false, false},
                {QStringLiteral("Caducidad"), 1050, false, true},
                {QStringLiteral("Cantidad"), 900, true, false},
                {QStringLiteral("Notas"), 1500, false, false}};
    if (modelo == NumerosSerie)
        return {{QStringLiteral("Numero de Serie"), 2000, false, true},
                {QStringLiteral("Descripcion"), 2700, false, false},
                {QStringLiteral("Notas"), 1500, false, false}};
    if (modelo == DescuentosPrecios)
        return {{QStringLiteral("Dto"), 1000, false, true},
                {QStringLiteral("% Descuento"), 1400, true, false}};
    return {};
}

QString titulo(const QString& modelo, const QString& referencia) {
    // A kind outside the five leaves this prefix empty, and the title is then the article's text
    // alone.
    QString texto;
    if (modelo == Tarifas) texto = QStringLiteral("Tarifa del artículo ");
    else if (modelo == TablaDescuentos) texto = QStringLiteral("Descuentos del artículo ");
    else if (modelo == Lotes) texto = QStringLiteral("Lotes y Caducidad del artículo ");
    else if (modelo == NumerosSerie) texto = QStringLiteral("Numeros de Serie del artículo ");
    else if (modelo == DescuentosPrecios) texto = QStringLiteral("Descuentos de: ");
    return texto + descripcion_codigo(QStringLiteral("Articulos"), referencia,
                                      QStringLiteral("Descripcion"), true, true);
}

// One branch runs, chosen by `modelo`; an unknown kind matches none and ends with the "[Ninguno]"
// row. `cliente` and `grupo_proveedor` count only for the discount table, `vendidos` only for
// serial numbers. Errors met while reading are shown here instead of reaching the caller.
Lista llena(const QString& modelo, const QString& referencia, qint32 cliente, bool vendidos,
            std::optional<qint32> grupo_proveedor) {
    Lista l;
    Lector lector;
    const auto& e = estado();
    const int moneda = e.MonedaPrincipal;
    try {
        // Prices and their discounts sit in the same article record, so both kinds share the loop
        // and differ in field and label. For n = 3 the field is "PVP 3" under the same label, or
        // "pvp3dto" under the label "dto 3".
        if (modelo == Tarifas || modelo == DescuentosPrecios) {
            auto rs = abre(QStringLiteral("SELECT * FROM [Articulos] WHERE [Referencia] = ?"),
                           {referencia});
            if (!rs->Eof()) {
                for (int n = 1; n <= 9; ++n) {
                    const QString campo = modelo == Tarifas ? QStringLiteral("PVP %1").arg(n)
                                                            : QStringLiteral("pvp%1dto").arg(n);
                    const QString nombre = modelo == Tarifas ? QStringLiteral("PVP %1").arg(n)
                                                             : QStringLiteral("dto %1").arg(n);
                    l.filas.push_back(
                        {nombre, lector.lee([&] { return formatea(rs->valor(campo), moneda); })});
                }
            }
        } else if (modelo == TablaDescuentos) {
            // The article's group picks the row to select, and the client's group picks the column
            // of the table that is listed.
            const qint32 a = grupo(QStringLiteral("Articulos"), referencia);
            qint32 c = grupo(QStringLiteral("Clientes"), cliente);
            if (c == 0) c = 1;
            // A supplier's group replaces the client's, and here 0 is a column of its own: 0 stays
            // 0, 7 stays 7, while 12 or -1 becomes 1.
            if (grupo_proveedor) c = *grupo_proveedor >= 0 && *grupo_proveedor <= 9 ? *grupo_proveedor : 1;
            auto rs = abre(QStringLiteral("SELECT * FROM [Tabla Descuentos]"), {});
            if (!rs->Eof()) {
                for (int d = 0; d <= 9; ++d) {
                    // Group 3 with d = 4 reads the field "C34". The ten rows come from ten fields
                    // of the first record; the recordset isn't moved.
                    const QString campo = QStringLiteral("C%1%2").arg(c).arg(d);
                    l.filas.push_back({QString::number(d), lector.lee([&] {
                                           return formatea(rs->valor(campo), formato::Descuento);
                                       })});
                    // Rows are added from d = 0 on, so d is also the row's index. An article group
                    // of 0 means none, so it must not select row 0.
                    if (a != 0 && d == a) l.seleccionada = d;
                }
            }
        } else if (modelo == Lotes) {
            auto rs = abre(QStringLiteral("SELECT * FROM [Articulos por Lotes] WHERE [Articulo] = ? "
                                          "AND [Cantidad] > 0 ORDER BY [Caducidad]"),
                           {referencia});
            for (; !rs->Eof(); rs->MoveNext()) {
                l.filas.push_back(
                    {lector.lee([&] { return formatea(rs->valor(QStringLiteral("Lote"))); }),
                     lector.lee([&] {
                         const QVariant v = rs->valor(QStringLiteral("Caducidad"));
                         // A date with a time is cut to its date before formatting; a value of
                         // another type goes through as it is.
                         return formatea(v.typeId() == QMetaType::QDateTime ? QVariant(v.toDate()) : v);
                     }),
                     lector.lee([&] {
                         return formatea(rs->valor(QStringLiteral("Cantidad")), formato::Cantidades);
                     }),
                     lector.lee([&] { return formatea(rs->valor(QStringLiteral("Notas"))); })});
            }
        } else if (modelo == NumerosSerie) {
            QString sql = QStringLiteral(
                "SELECT * FROM [Articulos por Numeros de Serie] WHERE [Articulo] = ?");
            // The filter goes in before the ORDER BY is appended; the other way round the SQL
            // would not be valid.
            if (!vendidos) sql += QStringLiteral(" AND [vendido] = 0");
            sql += QStringLiteral(" ORDER BY [Linea]");
            auto rs = abre(sql, {referencia});
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList fila;
                // These are the stored field names, in the order of the headers: "Numero Serie"
                // fills the column titled "Numero de Serie".
                for (const char* campo : {"Numero Serie", "Descripcion", "Notas"})
                    fila << lector.lee(
                        [&] { return formatea(rs->valor(QString::fromLatin1(campo))); });
                l.filas.push_back(fila);
            }
        }
    } catch (const ErrorTarnex& e) {
        // The source could not be read: what was built stays.
        muestra_error(e);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // Outside the try, so a kept cell error is still told when a later failure cut the reading
    // short.
    lector.informa();
    // This row has a single cell whatever the kind. resultados knows it by that text, and ordena
    // takes its absent cells as empty.
    if (l.filas.empty()) l.filas.push_back({Ninguno});
    return l;
}

// `fila` indexes the rows as they stand now, after any sorting. A price row gives its label and
// its price; a row with one cell gives an empty second text.
std::pair<QString, QString> resultados(const Lista& lista, int fila) {
    if (fila < 0 || fila >= static_cast<int>(lista.filas.size())) return {};
    const QStringList& f = lista.filas[static_cast<std::size_t>(fila)];
    if (f.isEmpty() || f.front() == Ninguno) return {};
    return {f.value(0), f.value(1)};
}

bool vendidos_guardado() {
    // Only the exact text "0" unticks the box, so guarda_vendidos has to keep writing that text.
    return GetSetting(Seccion(), ClaveVendidos()) != QLatin1String("0");
}

void guarda_vendidos(bool marcado) {
    SaveSetting(Seccion(), ClaveVendidos(), marcado ? QStringLiteral("1") : QStringLiteral("0"));
}

OrdenColumnas::OrdenColumnas(const std::vector<Columna>& columnas) {
    for (const Columna& c : columnas) imagenes_.push_back(c.marcada ? Arriba : Ninguna);
}

// With the price columns, column 0 starts with the up triangle: a first click on it turns it down
// and gives descending. A click on column 1 then shows up there and gives ascending, and column 0
// starts again from none.
bool OrdenColumnas::pulsa(int columna) {
    // A position outside the columns changes nothing and gives back the order in force.
    if (columna < 0 || columna >= static_cast<int>(imagenes_.size())) return descendente_;
    // Taken before the fill below, which wipes the triangle that decides the new direction.
    const Imagen antes = imagenes_[static_cast<std::size_t>(columna)];
    std::fill(imagenes_.begin(), imagenes_.end(), Ninguna);
    descendente_ = antes == Arriba;
    imagenes_[static_cast<std::size_t>(columna)] = descendente_ ? Abajo : Arriba;
    columna_ = columna;
    return descendente_;
}

OrdenColumnas::Imagen OrdenColumnas::imagen(int columna) const {
    if (columna < 0 || columna >= static_cast<int>(imagenes_.size())) return Ninguna;
    return imagenes_[static_cast<std::size_t>(columna)];
}

// Sorts a list of positions and then moves the rows, which is how `seguir` can be followed. For
// the texts "b", "a", "B" ascending, the positions become 1, 0, 2, so a followed row 0 ends at 1.
// With `seguir` at -1, or no such row, the result is -1.
int ordena(std::vector<QStringList>& filas, int columna, bool descendente, int seguir) {
    std::vector<std::size_t> orden(filas.size());
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
        const int c = QString::compare(filas[a].value(columna), filas[b].value(columna),
                                       Qt::CaseInsensitive);
        // Strict in both directions: equal texts compare as neither first, so they keep their
        // order in a descending sort too. A ">=" here would break what std::stable_sort requires.
        return descendente ? c > 0 : c < 0;
    });
    std::vector<QStringList> nuevas;
    nuevas.reserve(filas.size());
    int donde = -1;
    for (std::size_t i = 0; i < orden.size(); ++i) {
        if (static_cast<int>(orden[i]) == seguir) donde = static_cast<int>(i);
        // A position occurs once in `orden`, so no row is moved twice, and the comparison no
        // longer reads `filas` by now.
        nuevas.push_back(std::move(filas[orden[i]]));
    }
    filas = std::move(nuevas);
    return donde;
}

}  // namespace tarnex::tarifa
