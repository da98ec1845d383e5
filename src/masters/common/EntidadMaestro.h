#pragma once

// What a master window is about, and the words its messages are made of. The clients, articles
// and suppliers windows each fill one; the framework composes every message from it.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarnex {

// A table whose rows name a record of the master and so keep it from being deleted.
struct ReferenciaMaestro {
    QString tabla;
    QString campo;
};

struct EntidadMaestro {
    // 0 table, 1 noun, 2 "del ", 3 "un ", 4 "el ", 5 "mostrado ", 6 "primer ", 7 "ultimo ",
    // 8 "nuevo ", 9 key field. Nouns and articles keep their trailing blank.
    QStringList textos;
    QString mensaje_modificado;        // the save question of Yes/No/Cancel
    QList<qint64> codigos_protegidos;  // codes that are never deleted
    // The code-0 row the company brings for an empty code field ("[Sin Seleccionar]") stays out
    // of the lists: it is no record of the user's.
    bool sin_codigo_cero_en_lista = false;
    // The window neither opens on that row nor moves onto it; it is still found by its code.
    bool sin_codigo_cero_al_mover = false;
    int ancho_codigo = 6;              // digits of a code (list rows are padded to it)
    int ancho_copia = 0;               // characters kept of a duplicate's code; 0: ancho_codigo
    bool codigo_numerico = true;
    // Rights: look-ups of related masters, add and duplicate, save a change, delete.
    QString derecho_maestros = QStringLiteral("C51");
    QString derecho_anadir = QStringLiteral("C52");
    QString derecho_guardar = QStringLiteral("C53");
    QString derecho_eliminar = QStringLiteral("C54");
    // Rows of other tables that name the record and stop its deletion, and what is said then.
    QList<ReferenciaMaestro> referencias;
    QString mensaje_con_referencias;
    // Rows of other tables that belong to the record and go with it, in its transaction.
    QList<ReferenciaMaestro> dependientes;
    // The prompt of a duplicate: this text, then "del nuevo <noun>".
    QString prefijo_pide_codigo = QStringLiteral("Introduzca el código ");
    // "ningun " or "ninguna ", as the print-while-creating message reads.
    QString ninguno = QStringLiteral("ningun ");
    // The print command opens the document print selection of the table, not the record card's.
    bool imprime_como_documento = false;
    // What goes before the code in the log lines of a creation or a change.
    QString prefijo_log = QStringLiteral("cod. ");
    // Tool tip of "&Último" on the ribbon.
    QString ayuda_ultimo = QStringLiteral("Ultimo (Ctrl+Mayus+flecha der.)");

    // The words by name; the messages are read only through these.
    QString tabla() const { return textos.value(0); }
    QString nombre() const { return textos.value(1); }
    QString del() const { return textos.value(2); }         // "del ", "de la "
    QString un() const { return textos.value(3); }          // "un ", "una "
    QString el() const { return textos.value(4); }          // "el ", "la "
    QString mostrado() const { return textos.value(5); }
    QString primer() const { return textos.value(6); }
    QString ultimo() const { return textos.value(7); }
    QString nuevo() const { return textos.value(8); }
    QString campo_clave() const { return textos.value(9); }

    QString pregunta_guardar() const;       // "¿Guardar los datos del cliente actual?"
    QString no_encontrado(const QString& codigo) const;
    QString imposible_eliminar() const;
    QString confirma_eliminacion(const QString& codigo, const QString& nombre) const;
    QString pide_codigo_nuevo() const;
    QString ya_existe_codigo() const;
    // The lists' condition: `condicion` and, with `sin_codigo_cero_en_lista`, the key not 0.
    QString condicion_lista(const QString& condicion = {}) const;
    QString imprimir_creando() const;
};

// The words of the clients window.
EntidadMaestro entidad_clientes();

}  // namespace tarnex
