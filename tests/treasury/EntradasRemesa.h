#pragma once

// The bank files of the treasury tests' remitting company (its name as the program holds it, its
// account ES91 2100 0418 45 0200051332), charged on 10 June 2024, over the receipts given: what the
// files' windows would hand the writers, for the tests and for the programs they start.

#include "core/base/EstadoPrograma.h"
#include "treasury/remesas/DiscoCsb19.h"
#include "treasury/remesas/Norma1914.h"
#include "treasury/sepa/FicheroSepa.h"
#include "treasury/sepa/RemesaSepa.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <vector>

namespace tarnex::pruebas {

inline QDate cargo_remesa() { return QDate(2024, 6, 10); }

// Receipt n is client n's, 10 × n euros.
inline DatosFicheroSepa datos_sepa_remesa(const std::vector<qint32>& numeros) {
    DatosFicheroSepa d;
    d.fecha = cargo_remesa();
    d.titulo = QStringLiteral("Remesa");
    d.cc = QStringLiteral("ES9121000418450200051332");
    d.id = identificador_acreedor_empresa(d.cc, QStringLiteral("000"), false);
    d.nm = estado().EmpRazonSocial;
    for (const qint32 n : numeros)
        d.lineas << LineaRemesa{QString::number(n), QStringLiteral("CLIENTE %1").arg(n),
                                QStringLiteral("ES7000491500010512345678"), QString::number(10 * n),
                                QStringLiteral("Pendiente"), false};
    return d;
}

inline EntradaCsb19 entrada_csb19_remesa(const QString& carpeta, qint32 desde, qint32 hasta) {
    EntradaCsb19 c;
    c.desde = desde;
    c.hasta = hasta;
    c.estado = QStringLiteral("Todos");
    c.cargo = cargo_remesa();
    c.carpeta = carpeta;
    return c;
}

// The company's issued receipts among `numeros`.
inline EntradaNorma1914 entrada_norma1914_remesa(const QString& carpeta, const std::vector<qint32>& numeros,
                                                 const QString& nombre = QStringLiteral("Remesa1914")) {
    EntradaNorma1914 n;
    n.version = QStringLiteral("19143");
    n.cargo = cargo_remesa();
    n.carpeta = carpeta;
    n.nombre = nombre;
    n.acreedor = {estado().EmpRazonSocial,
                  identificador_acreedor_empresa(QStringLiteral("ES91"), QStringLiteral("000"), false),
                  QStringLiteral("000"), QStringLiteral("ES91"), QStringLiteral("2100"), QStringLiteral("0418"),
                  QStringLiteral("45"), QStringLiteral("0200051332"), false};
    for (const ReciboEmision& r : seleccion_emision(QStringLiteral("Todos"), QDate(2024, 1, 1), QDate(2024, 12, 31)))
        if (std::find(numeros.begin(), numeros.end(), r.numero) != numeros.end()) n.recibos.push_back(r);
    return n;
}

}  // namespace tarnex::pruebas
