#pragma once

// A detail page of the articles window (composition, lots, bar codes, serial numbers,
// statistics, accumulated figures, documents, annotations). The window builds each page through
// its own hook (frmArticulos::crea_pagina_*), shows the page's widget in its tab and calls the
// page as the article on screen changes. A page that edits lines tells the window through
// `cambiado` so that the article counts as changed.

#include <QString>
#include <functional>

class QWidget;

namespace tarnex {

class BaseDatos;

class PaginaArticulo {
public:
    virtual ~PaginaArticulo() = default;

    // The page's contents (owned by the window once shown in its tab).
    virtual QWidget* widget() = 0;

    // The page is opened for the first time, or another article is shown after it was opened:
    // read the article's lines. Sets `cargada`.
    virtual void carga(const QString& referencia) = 0;
    // Empties the page (a new article, an empty table, another article shown).
    virtual void limpia() = 0;
    // Writes the page's lines under `referencia`, inside the article's transaction; called only
    // once the page has been loaded. Throws to undo the whole save.
    virtual void guarda(BaseDatos& /*bd*/, const QString& /*referencia*/) {}
    // Ctrl+N / keypad + / F5 and Ctrl+E of the page; false when the page has no such command.
    virtual bool linea_nueva() { return false; }
    virtual bool linea_eliminar() { return false; }
    // F5 on a computed page.
    virtual bool calcula() { return false; }
    // The record's controls are enabled or disabled together.
    virtual void habilita(bool /*activo*/) {}

    bool cargada = false;
    std::function<void()> cambiado;
};

}  // namespace tarnex
