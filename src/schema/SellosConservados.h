#pragma once

// The seals of the sealed documents (each line's, and its header's over the line seals) cover
// every field of their rows, so a change of those tables' fields changes the seal every stored
// row gives. An upgrade step that adds, changes or moves a field of them seals again, inside its
// own transaction, the rows whose seal held just before the change; a seal that did not hold, or
// a row never sealed, is left as it was found.
//
// Which seals hold is digested before the write hold (`lee_antes`, a block of documents a read,
// so no colleague waits on it); inside the hold only what changed since is digested again, and
// the reseal digests the held documents once under the new fields.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // Only where asked for (the read before the hold): a header's seal text without its lines'
    // seals, and those seals (`cola`).
    std::string texto;
    QString cola;
};

// Every row of the kind's header and line tables, a block of documents at a time in number order
// (each block's lines, in their order, before its headers), so that memory stays small whatever
// the size of the file. Nothing when either table is missing. With `solo`, the rows of the other
// documents are neither digested nor given.
void recorre_sellos(BaseDatos& bd, const QString& tipo, const std::function<void(const FilaSellada&)>& fila,
                    const std::function<bool(qint32 numero)>& solo = {});

// For the tests: called at the point "leidos" (the seals read before the write hold, the hold not
// yet taken). Empty: nothing is called.
void pon_gancho_sellos(std::function<void(const QString& punto)> gancho);

class SellosConservados {
public:
    // Watches the changes of fields made through `bd` while it lives.
    explicit SellosConservados(BaseDatos& bd);
    ~SellosConservados();
    SellosConservados(const SellosConservados&) = delete;
    SellosConservados& operator=(const SellosConservados&) = delete;

    // The one watching `bd` on this thread (the chain's), or none.
    static SellosConservados* en_curso(BaseDatos& bd);

    // Reads which seals hold, outside any transaction, before the write hold is taken.
    void lee_antes();

    // Seals again the rows of every kind whose fields changed, as their seal held before it.
    void resella();

private:
    // A held header's seal text as read before the hold, and its lines' seals.
    struct TextoCabecera {
        std::string texto;
        QString cola;
    };
    struct Retenidos {
        std::set<qint32> cabeceras;
        std::set<std::pair<qint32, qint32>> lineas;
        // The held headers whose rows stand as read before the hold, with the fields they had
        // then: when the change only adds fields at the header's end, their seals are made from
        // the text read then and the new fields' values, without reading them whole again.
        std::unordered_map<qint32, TextoCabecera> textos;
        QStringList campos_cabecera, campos_lineas;
    };
    // A document as read before the hold: what its stored seals were, and which held.
    struct Leido {
        quint64 huella = 0;
        bool cabecera = false;
        std::vector<qint32> lineas;
        TextoCabecera texto;
    };
    struct LeidoTipo {
        bool sin_sellos = false;
        std::unordered_map<qint32, Leido> documentos;
        QStringList campos_cabecera, campos_lineas;
    };
    void resella_por_textos(const QString& tipo, Retenidos& r);
    void vigila(const QString& tipo);
    void deja_de_vigilar();
    void antes_del_cambio(const QString& tabla);
    void retiene_de_lo_leido(const QString& tipo, LeidoTipo& leido, Retenidos& r);

    BaseDatos& bd_;
    std::map<QString, Retenidos> tipos_;
    std::map<QString, LeidoTipo> leidos_;
    qint64 version_leida_ = -1;
    QStringList vigilantes_;
    int vigias_ = 0;
    SellosConservados* anterior_ = nullptr;
    std::unique_ptr<AvisoCambioCampos> aviso_;
};

}  // namespace tarnex
