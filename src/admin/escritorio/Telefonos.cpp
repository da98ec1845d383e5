/*
 * Reads and stores the rows of table Telefonos one letter tab at a time: `Letra` holds the tab's
 * number as text and `Linea` the row's place on it. guarda_pestana replaces a whole tab, so a
 * caller that adds rows first takes the tab with lee_pestana, appends and stores the lot. The
 * copies from the master tables and from the old file choose a row's tab with pestana_de_nombre;
 * the masters' rows are only returned, while the old file's are stored here together with their
 * marker.
 */
#include "admin/escritorio/Telefonos.h"

#include "core/data/Recordset.h"
#include "core/data/modLog.h"
#include "schema/Actualizaciones.h"

#include <QFileInfo>
#include <map>

namespace tarnex {

namespace {

constexpr std::array<int, 5> Anchos{LargoNombreTelefono, 17, 17, 17, 50};

// Works on its own copy, so the caller's row keeps its full text; a name of 43 characters loses
// its last 3.
FilaTelefono recortada(FilaTelefono f) {
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = f[i].left(Anchos[i]);
    return f;
}

}  // namespace

const std::array<QString, PestanasTelefonos>& rotulos_pestanas_telefonos() {
    static const std::array<QString, PestanasTelefonos> r{
        QStringLiteral(" &A-B "),   QStringLiteral(" &C-D "),   QStringLiteral(" &E-F "),
        QStringLiteral("G-H"),      QStringLiteral("  &I-J  "), QStringLiteral(" &K-L "),
        QStringLiteral(" &M-N-Ñ "), QStringLiteral(" &O-P-Q "), QStringLiteral(" &R-S "),
        QStringLiteral(" &T-U "),   QStringLiteral(" &V-W-X "), QStringLiteral(" &Y-Z ")};
    return r;
}

QString letras_pestana(int pestana) {
    if (pestana < 0 || pestana >= PestanasTelefonos) return {};
    return rotulos_pestanas_telefonos()[static_cast<std::size_t>(pestana)].trimmed().remove(QLatin1Char('&'));
}

// Compares the upper-cased first character with the letters of each caption, so "ñu" goes to tab 6
// ("M-N-Ñ"). A digit, a leading blank or an accented initial such as "Á" matches none and goes to
// tab 0.
int pestana_de_nombre(const QString& nombre) {
    if (nombre.isEmpty()) return 0;
    const QChar c = nombre.at(0).toUpper();
    for (int p = 0; p < PestanasTelefonos; ++p)
        if (letras_pestana(p).split(QLatin1Char('-')).contains(QString(c))) return p;
    return 0;
}

QVector<FilaTelefono> lee_pestana(BaseDatos& bd, int pestana) {
    QVector<FilaTelefono> l;
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT Nombre, [Telefono 1], [Telefono 2], Fax, [E-Mail] FROM Telefonos "
                       "WHERE Letra = ? ORDER BY Linea, rowid"),
        TipoRecordset::Dinamico, {QString::number(pestana)});
    for (; !rs->Eof(); rs->MoveNext()) {
        FilaTelefono f;
        for (int i = 0; i < 5; ++i) f[static_cast<std::size_t>(i)] = rs->valor(i).toString();
        l.push_back(f);
    }
    return l;
}

void guarda_pestana(BaseDatos& bd, int pestana, const QVector<FilaTelefono>& filas) {
    // The delete must not stand without its inserts. This also runs inside the wider transactions
    // of the imports, so Transaccion has to bear nesting.
    Transaccion t(bd);
    const QString letra = QString::number(pestana);
    bd.Execute(QStringLiteral("DELETE FROM Telefonos WHERE Letra = ?"), {letra});
    const QString sql = QStringLiteral(
        "INSERT INTO Telefonos (Letra, Linea, Nombre, [Telefono 1], [Telefono 2], Fax, [E-Mail]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int r = 0; r < filas.size(); ++r) {
        const FilaTelefono f = recortada(filas[r]);
        bd.Execute(sql, {letra, r + 1, f[0], f[1], f[2], f[3], f[4]});
    }
    t.confirma();
}

QStringList trocea_nombre(const QString& nombre) {
    QStringList l;
    QString s = nombre;
    // A 45-character name whose last blank within the first 40 is at index 38 gives pieces of 39
    // and 6. The cut is at least 1, even for a blank at index 0, so the loop ends. Joined, the
    // pieces give the name back; an empty name gives one empty piece.
    while (s.size() > LargoNombreTelefono) {
        const int blanco = s.left(LargoNombreTelefono).lastIndexOf(QLatin1Char(' '));
        // No blank to cut at: cut at the width, never loop.
        const int corte = blanco >= 0 ? blanco + 1 : LargoNombreTelefono;
        l << s.left(corte);
        s = s.mid(corte);
    }
    l << s;
    return l;
}

QVector<CopiaTelefono> telefonos_de_maestro(BaseDatos& bd, const QString& tabla, bool solo_nuevas) {
    // The table and column names go into the SQL as text, so only these four tables get through;
    // any other returns an empty list.
    QString nombre;
    if (tabla == QLatin1String("Clientes") || tabla == QLatin1String("Proveedores"))
        nombre = QStringLiteral("[Razon Social]");
    else if (tabla == QLatin1String("Empleados") || tabla == QLatin1String("Representantes"))
        nombre = QStringLiteral("Nombre");
    else
        return {};
    QString sql = QStringLiteral("SELECT %1, [Telefono 1], [Telefono 2], Fax, [E-Mail] FROM %2 m")
                      .arg(nombre, tabla);
    if (solo_nuevas)
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Telefonos t WHERE t.Nombre = m.%1)")
                   .arg(nombre);
    sql += QStringLiteral(" ORDER BY %1").arg(nombre);
    QVector<CopiaTelefono> l;
    auto rs = bd.OpenRecordset(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        CopiaTelefono c;
        for (int i = 0; i < 5; ++i) c.fila[static_cast<std::size_t>(i)] = rs->valor(i).toString();
        c.pestana = pestana_de_nombre(c.fila[0]);
        l.push_back(c);
    }
    return l;
}

bool importa_telefonos_antiguos(BaseDatos& bd, const QString& fichero_antiguo) {
    if (clave_registrada(bd, QString::fromLatin1(MarcaTelefonosAntiguos))) return false;
    if (!QFileInfo(fichero_antiguo).isFile()) return false;
    std::map<int, QVector<FilaTelefono>> nuevas;
    try {
        auto vieja = BaseDatos::abre(fichero_antiguo, true);
        auto rs = vieja->OpenRecordset(QStringLiteral("SELECT Nombre, Telefono, Correo FROM Telefonos"));
        for (; !rs->Eof(); rs->MoveNext()) {
            FilaTelefono f;
            f[0] = rs->valor(0).toString();
            f[1] = rs->valor(1).toString();
            f[4] = rs->valor(2).toString();
            nuevas[pestana_de_nombre(f[0])].push_back(f);
        }
    } catch (const std::exception& e) {
        escribe_log(QStringLiteral("Teléfonos antiguos"), fichero_antiguo, QString::fromUtf8(e.what()));
        return false;
    }
    // The old rows are all in memory by now. Rows and marker are confirmed together: a failure
    // leaves neither, so a later try does not append the rows twice.
    Transaccion t(bd);
    for (const auto& [pestana, filas] : nuevas) {
        QVector<FilaTelefono> todas = lee_pestana(bd, pestana);
        // A tab with only its blank row gets the copied rows in its place.
        if (todas.size() == 1 && std::all_of(todas[0].begin(), todas[0].end(),
                                             [](const QString& s) { return s.isEmpty(); }))
            todas.clear();
        todas += filas;
        guarda_pestana(bd, pestana, todas);
    }
    registra_clave_directa(bd, QString::fromLatin1(MarcaTelefonosAntiguos));
    t.confirma();
    return true;
}

}  // namespace tarnex
