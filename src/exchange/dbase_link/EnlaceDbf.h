#pragma once

// The dBASE tables that the accounting link hands to the accountant's program, over shapelib: a
// work table cloned empty from its template (columns and language-driver byte), then rows
// appended with their fields set by name. Values are written as the column's type asks: numbers
// rounded to its decimals and right-aligned, dates "YYYYMMDD", texts in the code page of the
// template's language driver (0x01 cp437, 0x02 cp850, else Windows-1252), "?" for a character
// that the page cannot hold, cut to the column's width. Failures throw ErrorTarnex: a missing
// template (53, naming it), a file that cannot be made or written (75), a column the template
// lacks (3265) and a number too wide for its column (6).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace tarnex {

// One row: columns by name, in the order they are set; a column not named keeps its empty value.
struct FilaDbf {
    std::vector<std::pair<QString, QVariant>> campos;

    void fija(const QString& campo, const QVariant& valor);
    // The value set for a column (null when none was).
    QVariant valor(const QString& campo) const;
    QVariant operator[](const QString& campo) const { return valor(campo); }
};

// A text in the code page of a language-driver byte, one byte per character.
QByteArray texto_en_pagina(const QString& texto, int controlador_idioma);

class EnlaceDbf {
public:
    // Writes an empty table `destino` with the columns and language driver of `plantilla`.
    static void clona_vacia(const QString& plantilla, const QString& destino);

    // Opens a table for appending.
    explicit EnlaceDbf(const QString& fichero);
    ~EnlaceDbf();
    EnlaceDbf(const EnlaceDbf&) = delete;
    EnlaceDbf& operator=(const EnlaceDbf&) = delete;

    void anade(const FilaDbf& fila);
    int filas() const;
    // Writes the header and lets go of the file; errors of the last write reach the caller.
    void cierra();

private:
    struct Columna {
        int indice = -1, ancho = 0, decimales = 0;
        char tipo = 'C';
    };
    Columna columna(const QString& nombre);
    QByteArray valor_campo(const Columna& c, const QString& nombre, const QVariant& valor) const;

    void* dbf_ = nullptr;
    QString fichero_;
    int controlador_ = 0;
    std::vector<std::pair<QString, Columna>> columnas_;   // looked up once each
};

}  // namespace tarnex
