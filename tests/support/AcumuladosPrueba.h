#pragma once

// What a list of accumulated figures shows for rows of numbers: each row's texts as the list's own
// model writes them, the caption first. A row whose figures do not match the columns fails.

#include "masters/common/ListasAnalisis.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace tarnex::pruebas {

inline std::vector<QStringList> textos_acumulados(const std::vector<CifrasMes>& filas,
                                                  std::vector<FormatoFigura> formatos) {
    for (const CifrasMes& f : filas)
        EXPECT_EQ(f.valores.size(), formatos.size()) << f.titulo.toStdString();
    const QStringList cabeceras(qsizetype(formatos.size() + 1), QString());
    ModeloAcumulados m;
    m.fija_columnas(cabeceras, std::move(formatos));
    m.anade(filas);
    std::vector<QStringList> r;
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList t;
        for (int c = 0; c < m.columnCount(); ++c) t << m.index(i, c).data().toString();
        r.push_back(std::move(t));
    }
    return r;
}

}  // namespace tarnex::pruebas
