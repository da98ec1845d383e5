/*
 * Composes the messages of a master window from the words in `textos`, fills those words for
 * clients and builds the condition of the lists. The words bring their own trailing blanks, so the
 * pieces are mostly joined without adding any.
 */
#include "masters/common/EntidadMaestro.h"

namespace tarnex {

QString EntidadMaestro::pregunta_guardar() const {
    return QStringLiteral("¿Guardar los datos ") + del() + nombre() +
           QStringLiteral("actual?");
}

QString EntidadMaestro::no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró ") + el() + nombre() +
           QStringLiteral(" con código ") + codigo;
}

QString EntidadMaestro::imposible_eliminar() const {
    return QStringLiteral("Imposible eliminar ") + el() + nombre() +
           QStringLiteral("con este código.");
}

QString EntidadMaestro::confirma_eliminacion(const QString& codigo, const QString& nombre) const {
    // The parameter `nombre` is the record's name and hides the method, so the noun has to be
    // reached through `this->`. For client 12 the second line reads "12 - " and that name.
    return QStringLiteral("Confirma la eliminación ") + del() + this->nombre() +
           QLatin1Char('\n') + codigo + QStringLiteral(" - ") + nombre;
}

QString EntidadMaestro::pide_codigo_nuevo() const {
    // With the client words this gives "Introduzca el código del nuevo cliente ".
    return prefijo_pide_codigo + del() + nuevo() +
           nombre();
}

QString EntidadMaestro::ya_existe_codigo() const {
    return QStringLiteral("Ya existe ") + un() + nombre() +
           QStringLiteral("con ese código.");
}

QString EntidadMaestro::imprimir_creando() const {
    return QStringLiteral("No existe ") + ninguno + nombre() + QStringLiteral("activa.") +
           QLatin1Char('\n') + QStringLiteral("Debe de guardar la ") + nombre() +
           QStringLiteral("que se está creando.");
}

EntidadMaestro entidad_clientes() {
    EntidadMaestro e;
    // The accessors read these by position, so a word inserted or left out shifts the ones after
    // it; a position past the end reads as an empty text.
    e.textos = {QStringLiteral("Clientes"), QStringLiteral("cliente "), QStringLiteral("del "),
                QStringLiteral("un "),      QStringLiteral("el "),      QStringLiteral("mostrado "),
                QStringLiteral("primer "),  QStringLiteral("ultimo "),  QStringLiteral("nuevo "),
                QStringLiteral("Codigo")};
    e.mensaje_modificado = QStringLiteral(
        "El cliente actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // Code 0 cannot be deleted, yet `sin_codigo_cero_en_lista` stays false here, so
    // `condicion_lista` adds nothing against it for clients.
    e.codigos_protegidos = {0};
    e.ancho_codigo = 6;
    // Every sales document, receipt, collection and work names its client: deleting the client
    // would leave them pointing at the next one made with that code.
    for (const char* t : {"Cabecera Presupuestos de Venta", "Cabecera Facturas ProForma",
                          "Cabecera Pedidos de Clientes", "Cabecera Albaranes de Venta",
                          "Cabecera Facturas de Venta", "Cabecera Notas de Venta",
                          "Cabecera Facturas Rectificativas de Venta", "Recibos de Clientes",
                          "Cobros de Notas de Venta", "Obras"})
        e.referencias.push_back({QString::fromUtf8(t), QStringLiteral("Cliente")});
    e.mensaje_con_referencias =
        QStringLiteral("Imposible eliminar el cliente con documentos, recibos u obras.");
    return e;
}

QString EntidadMaestro::condicion_lista(const QString& condicion) const {
    if (!sin_codigo_cero_en_lista) return condicion;
    // The lists read the table as `d`.
    const QString cero = QStringLiteral("d.[%1] <> 0").arg(campo_clave());
    // The parentheses keep an OR of the caller together: "a OR b" becomes "(a OR b) AND d.[Codigo]
    // <> 0". Without them AND would bind first and code 0 could enter through "a".
    return condicion.isEmpty() ? cero : QStringLiteral("(%1) AND %2").arg(condicion, cero);
}

}  // namespace tarnex
