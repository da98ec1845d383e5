#pragma once

// Reading back the HTML renderings: the positioned blocks of the lines, and an independent
// reader (Python's html.parser) for the text of every block of a file.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex::pruebas {

struct Bloque {
    QString apertura;
    QString contenido;
    double izquierda = 0, arriba = 0;
};

// The blocks of a rendering, in order: the opening line, the content, and the position.
std::vector<Bloque> bloques(const QStringList& l);
const Bloque* busca(const std::vector<Bloque>& b, const QString& contenido);

// The text of every block of the file, character references resolved, as Python reads it.
QStringList textos_python(const QString& fichero);

// The preview window as the tests register it: it keeps the captions and files it was shown.
class NavegadorGrabado : public QDialog {
public:
    NavegadorGrabado();
    int exec() override;
    static inline QStringList titulos, direcciones;
};

}  // namespace tarnex::pruebas
