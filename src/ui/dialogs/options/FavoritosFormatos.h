#pragma once

// The favourite print format of each document kind and master, one setting per company: key =
// the company's code text + the row's base key, value = the format's code.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

namespace tarnex::opciones {

struct FilaFavorito {
    const char* lista;      // objectName of the list
    const char* etiqueta;   // its caption
    bool documentos;        // [Formatos Impresion Documentos], else [Formatos Impresion Ficheros]
    const char* fichero;    // the kind ([Fichero])
    // Base key of a kind that is not a document kind; a document kind's is its catalogue row's
    // `favorito_formato`.
    const char* clave;
};
const std::array<FilaFavorito, 20>& filas_favoritos();

// One list: the formats of a kind in code order and the one selected (-1 when it has none).
struct ListaFormatos {
    QVector<qint32> codigos;
    QStringList textos;     // code + " - " + description
    int seleccion = -1;
};

// The setting key of a row for the open company.
QString clave_favorito(const FilaFavorito& fila);

// The setting key of a kind ("Facturas de Venta", "Clientes": the exact name of a row of the
// table) for the open company; a kind outside the table gives the company's description alone.
QString clave_formato_favorito(const QString& fichero);

// The formats of a kind, in code order, with the stored favourite selected (the first format
// when none is stored or it no longer exists). Errors reach the caller.
ListaFormatos carga_lista_favorita(const FilaFavorito& fila);
std::vector<ListaFormatos> carga_favoritos();

// Stores the code chosen in each row; a row with nothing chosen (no formats) keeps its setting.
void guarda_favoritos(const std::vector<std::optional<qint32>>& elegidos);

// For the print selections: the format to preselect for a kind ("Facturas de Venta"): its
// favourite, else its first format; nothing for a kind outside the table or without formats.
std::optional<qint32> formato_favorito(const QString& fichero);

}  // namespace tarnex::opciones
