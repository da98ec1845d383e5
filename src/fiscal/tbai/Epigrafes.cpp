/*
 * Reads and changes the Epigrafes table and works out which code to show when moving through it or
 * after a deletion. The searches go by code order and give no value when nothing matches, since 0
 * is a valid code. The writes check nothing themselves: the caller asks existe or protegido
 * beforehand.
 */
#include "fiscal/tbai/Epigrafes.h"

#include "core/data/BaseDatos.h"

namespace tarnex::epigrafes {

namespace {

// Over no rows, min and max give NULL, which toInt would turn into 0, a real code; hence the
// separate empty value.
std::optional<qint32> codigo(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

std::vector<std::pair<qint32, QString>> lista(BaseDatos& bd) {
    std::vector<std::pair<qint32, QString>> l;
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT num, Descripcion FROM Epigrafes ORDER BY num"));
    for (; !rs->Eof(); rs->MoveNext()) l.emplace_back(rs->valor(0).toInt(), rs->valor(1).toString());
    return l;
}

std::optional<Epigrafe> lee(BaseDatos& bd, qint32 num) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT num, Epigrafe, Descripcion FROM Epigrafes WHERE num = ?"),
                               TipoRecordset::Dinamico, {num});
    if (rs->Eof()) return std::nullopt;
    return Epigrafe{rs->valor(0).toInt(), rs->valor(1).toString(), rs->valor(2).toString()};
}

bool existe(BaseDatos& bd, qint32 num) {
    return !bd.valor_consulta(QStringLiteral("SELECT num FROM Epigrafes WHERE num = ?"), {num}).isNull();
}

qint32 siguiente_codigo(BaseDatos& bd) {
    // An empty table gives 1. With codes 0, 1 and 5 the next is 6: gaps are not filled.
    return bd.valor_consulta(QStringLiteral("SELECT COALESCE(max(num), 0) + 1 FROM Epigrafes")).toInt();
}

void crea(BaseDatos& bd, const Epigrafe& e) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (?, ?, ?)"),
               {e.num, e.epigrafe, e.descripcion});
    t.confirma();
}

// The code finds the row and is not changed; if no row has it, nothing is updated.
void modifica(BaseDatos& bd, const Epigrafe& e) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("UPDATE Epigrafes SET Epigrafe = ?, Descripcion = ? WHERE num = ?"),
               {e.epigrafe, e.descripcion, e.num});
    t.confirma();
}

bool protegido(BaseDatos& bd, qint32 num) {
    // The LROE batches quote the heading of every article.
    return num == 0 ||
           bd.valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos WHERE Epigrafe = ?"), {num}).toInt() > 0;
}

// Deletes without asking protegido, which the caller has to consult first.
void elimina(BaseDatos& bd, qint32 num) {
    Transaccion t(bd);
    bd.Execute(QStringLiteral("DELETE FROM Epigrafes WHERE num = ?"), {num});
    t.confirma();
}

// num need not exist, and Primero and Ultimo ignore it. With codes 0, 3 and 7, Anterior of 3 is 0
// and Siguiente of 7 is none.
std::optional<qint32> busca(BaseDatos& bd, Posicion p, qint32 num) {
    switch (p) {
    case Posicion::Primero: return codigo(bd.valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes")));
    case Posicion::Ultimo: return codigo(bd.valor_consulta(QStringLiteral("SELECT max(num) FROM Epigrafes")));
    case Posicion::Anterior:
        return codigo(bd.valor_consulta(QStringLiteral("SELECT max(num) FROM Epigrafes WHERE num < ?"), {num}));
    case Posicion::Siguiente:
        return codigo(bd.valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE num > ?"), {num}));
    }
    return std::nullopt;
}

// Both searches exclude num itself, so the answer is the same before and after the deletion.
std::optional<qint32> tras_eliminar(BaseDatos& bd, qint32 num) {
    if (auto c = busca(bd, Posicion::Anterior, num)) return c;
    return busca(bd, Posicion::Siguiente, num);
}

// With codes 0, 3 and 7, asking from 4 gives 7, and from 9 it wraps round to 0.
std::optional<qint32> desde(BaseDatos& bd, qint32 num) {
    if (auto c = codigo(bd.valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE num >= ?"), {num})))
        return c;
    return busca(bd, Posicion::Primero);
}

}  // namespace tarnex::epigrafes
