/*
 * Fills grids and combo boxes from the database and selects a combo entry by its code. MostrarGrid
 * and CargarCombo read through the auxiliary connection, which they open first, and stay quiet
 * about errors while rows are read; the other two loaders use base_datos_empresa() and show the
 * error. Entries for records are plain "code - name" texts with no data attached, so
 * SeleccionarEnCombo has to get the code back from the text, and a change of that format must be
 * made in all three places.
 */
#include "core/widgets/ControlesDatos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/text/RutinasTexto.h"

#include <QComboBox>
#include <QTableWidget>
#include <memory>
#include <vector>

namespace tarnex {

void MostrarGrid(QTableWidget* grid, const QString& sql, const QVariantList& valores) {
    if (!grid) return;
    mensaje_debug(QStringLiteral("entro en mostrar grid"));
    try {
        AbrirBaseDatosAuxiliar();
    } catch (const std::exception&) {
        // Without the second connection no query runs: the grid keeps its header row alone.
    }
    mensaje_debug(sql);
    std::unique_ptr<Recordset> rs;
    // Runs before the grid is emptied and outside any try: a query that throws reaches the caller
    // with the old rows still in place, while a null recordset leaves the grid empty.
    if (base_datos_auxiliar()) rs = AbrirRecordset(*base_datos_auxiliar(), sql, 2, valores);
    mensaje_debug(QStringLiteral("seguimos sql"));
    grid->setRowCount(0);  // only the header row stays
    mensaje_debug(QStringLiteral("Grid.Rows = 1"));
    if (!rs) {
        mensaje_debug(QStringLiteral("salid mostrar grid"));
        return;
    }
    try {
        const int columnas = grid->columnCount();
        // Holds the field position for each column, looked up once by heading text, so changing a
        // heading changes what its column loads. A column without a header item keeps -1 and gets
        // empty cells.
        std::vector<int> campo(static_cast<std::size_t>(columnas), -1);
        for (int c = 0; c < columnas; ++c) {
            const QTableWidgetItem* cabecera = grid->horizontalHeaderItem(c);
            campo[static_cast<std::size_t>(c)] =
                cabecera ? rs->posicion_campo(cabecera->text()) : -1;
        }
        const long n = rs->RecordCount();
        mensaje_debug(QString::number(n));
        if (n > 0) {
            rs->MoveFirst();
            for (long i = 1; i <= n; ++i) {
                // The count before the insertion is the new row's index: 0 for the first record, 1
                // for the second. The grid must not be sorting itself meanwhile, or QTableWidget
                // could move the row between two cells.
                const int fila = grid->rowCount();
                grid->insertRow(fila);
                for (int c = 0; c < columnas; ++c) {
                    const int f = campo[static_cast<std::size_t>(c)];
                    grid->setItem(
                        fila, c,
                        new QTableWidgetItem(f < 0 ? QString() : texto_plano_rejilla(rs->valor(f))));
                }
                rs->MoveNext();
            }
        }
    } catch (const std::exception&) {
        // The rows read so far stay in the grid; the window works on with them.
    }
    mensaje_debug(QStringLiteral("salid mostrar grid"));
    rs->Close();
}

QVariant CargarCombo(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
                     const QString& campo_nombre, bool anadir_ninguno, const QString& condicion,
                     const QVariantList& valores) {
    if (!combo) return {};
    combo->clear();
    if (anadir_ninguno) combo->addItem(QStringLiteral("0 - [Sin Seleccionar]"));
    // Declared outside the try so that the recordset can still be closed after a failure halfway
    // through the list.
    std::unique_ptr<Recordset> rs;
    try {
        AbrirBaseDatosAuxiliar();
        BaseDatos& bd = *base_datos_auxiliar();
        // The table name goes into the SQL only as the schema holds it.
        const DefTabla def = bd.definicion_tabla(tabla);
        QString sql =
            QStringLiteral("SELECT * FROM ") + cita_identificador(def.Nombre) + QLatin1Char(' ');
        // The condition enters the statement as written; the values for it are passed apart, in
        // `valores`.
        if (!condicion.isEmpty()) sql += QStringLiteral(" where ") + condicion;
        rs = AbrirRecordset(bd, sql, 2, valores);
        if (rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            const long n = rs->RecordCount();
            for (long i = 1; i <= n; ++i) {
                const QVariant codigo = rs->valor(campo_codigo);
                // Only a code that is not text can count as zero: the number 0 is left out, the
                // text "0" is listed. Null is tested first because it would also convert to 0.0.
                const bool cero = codigo.typeId() != QMetaType::QString && !codigo.isNull() &&
                                  codigo.toDouble() == 0.0;
                if (!codigo.isNull() && !cero)
                    combo->addItem(formatea(codigo) + QStringLiteral(" - ") +
                                   formatea(rs->valor(campo_nombre)));
                rs->MoveNext();
            }
        }
    } catch (const std::exception&) {
        // A list that cannot be read leaves the entries added so far; the window still opens.
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
    if (rs) rs->Close();
    return {};
}

void carga_campos_tabla_combo(QComboBox* combo, const QString& tabla) {
    if (!combo) return;
    combo->clear();
    try {
        const DefTabla def = base_datos_empresa().definicion_tabla(tabla);
        for (const DefCampo& c : def.Campos) combo->addItem(c.Nombre);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

// Unlike CargarCombo, lists every record, those with a zero or null code too. `primera` goes in
// before the read, so it is there even when the table cannot be opened.
void carga_combo_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
                       const QString& campo_nombre, const QString& primera) {
    if (!combo) return;
    combo->clear();
    combo->addItem(primera);
    try {
        auto rs = base_datos_empresa().OpenRecordset(tabla, TipoRecordset::Tabla);
        const long n = rs->RecordCount();
        if (n > 0) {
            rs->MoveFirst();
            for (long i = 1; i <= n; ++i) {
                combo->addItem(formatea(rs->valor(campo_codigo)) + QStringLiteral(" - ") +
                               formatea(rs->valor(campo_nombre)));
                rs->MoveNext();
            }
        }
        rs->Close();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

void SeleccionarEnCombo(QComboBox* combo, const QString& codigo) {
    if (!combo || combo->count() == 0) return;
    const qint32 buscado = a_largo(codigo);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(QLatin1Char('-')) &&
            codigo_de_texto(combo->itemText(i)) == buscado) {
            combo->setCurrentIndex(i);
            return;
        }
    // A code that is not in the list selects the first entry, so the caller cannot tell from the
    // selection alone that nothing matched.
    combo->setCurrentIndex(0);
}

}  // namespace tarnex
