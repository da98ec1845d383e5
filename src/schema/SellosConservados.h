#pragma once

// The seals of the sealed documents (each line's, and its header's over the line seals) cover
// every field of their rows, so a change of those tables' fields changes the seal every stored
// row gives. An upgrade step that adds, changes or moves a field of them seals again, inside its
// own transaction, the rows whose seal held just before the change; a seal that did not hold, or
// a row never sealed, is left as it was found.

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace tarnex {

class AvisoCambioCampos;
class BaseDatos;

// One row of a sealed kind's tables as the seal check reads it: the seal stored in it (empty when
// the table has no seal field) and the seal its values give now.
struct FilaSellada {
    bool cabecera = false;
    qint32 numero = 0;
    qint32 linea = 0;
    QString guardado, sello;
};

// Every row of the kind's header and line tables, a block of documents at a time in number order
// (each block's lines, in their order, before its headers), so that memory stays small whatever
// the size of the file. Nothing when either table is missing.
void recorre_sellos(BaseDatos& bd, const QString& tipo, const std::function<void(const FilaSellada&)>& fila);

class SellosConservados {
public:
    // Watches the changes of fields made through `bd` while it lives.
    explicit SellosConservados(BaseDatos& bd);
    ~SellosConservados();
    SellosConservados(const SellosConservados&) = delete;
    SellosConservados& operator=(const SellosConservados&) = delete;

    // Seals again the rows of every kind whose fields changed, as their seal held before it.
    void resella();

private:
    struct Retenidos {
        std::set<qint32> cabeceras;
        std::set<std::pair<qint32, qint32>> lineas;
    };
    void antes_del_cambio(const QString& tabla);

    BaseDatos& bd_;
    std::map<QString, Retenidos> tipos_;
    std::unique_ptr<AvisoCambioCampos> aviso_;
};

}  // namespace tarnex
