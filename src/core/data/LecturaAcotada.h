#pragma once

// Reads of a company file that the user did not choose to open as a company: the company list,
// the administrator's list, the identity of an import's source, the checks before an upgrade or
// a restore. Such a file may come from anywhere (a backup, a folder copied in), so what it holds
// is checked before it is read, and the read itself has a deadline and a size limit: a file made
// to hang or fill memory reads as a damaged one.

#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;

// Throws 3343 ("Formato de base de datos no reconocido o archivo dañado ...") unless each of
// `tablas` that the file holds is a plain table, not a view, with no trigger on it. A table the
// file lacks is left for the read itself to report.
void comprueba_tablas_llanas(BaseDatos& bd, const QStringList& tablas);

// The tables that opening a company reads and writes before its upgrade chain runs: the company
// record and the register of applied upgrades. Whatever puts a file in a company's place checks
// them as the opening does.
const QStringList& tablas_apertura_empresa();

// While it lives, the statements run on the connection of `bd` fail once they have worked for
// about `milisegundos` (time spent waiting for another program's lock does not count), and no
// text or blob longer than `bytes` is read or made.
class LecturaAcotada {
public:
    static constexpr int PlazoPredeterminado = 2000;
    static constexpr int BytesPredeterminados = 16 << 20;

    explicit LecturaAcotada(BaseDatos& bd, int milisegundos = PlazoPredeterminado,
                            int bytes = BytesPredeterminados);
    ~LecturaAcotada();
    LecturaAcotada(const LecturaAcotada&) = delete;
    LecturaAcotada& operator=(const LecturaAcotada&) = delete;

private:
    struct Estado;
    Estado* e_;
};

}  // namespace tarnex
