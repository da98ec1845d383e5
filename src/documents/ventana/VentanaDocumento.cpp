/*
 * Runs the life of a numbered document on screen: loading the cursor, showing, saving, deleting,
 * printing, duplicating and answering an opener's requests. The commands set the order of the
 * steps and the hooks of the derived window do the work of the kind, so a save goes from `guarda`
 * through the refusals and `escribe` to the list, the cursor and `mostrar`. `Creando`,
 * `Modificado`, `SoloLectura` and `HayRegistros` are the state the methods share, and each must be
 * read before a step that changes it. `carga_inicial` has to place the cursor on a table before
 * the other methods move or read it.
 */
#include "documents/ventana/VentanaDocumento.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/TextosDocumentos.h"
#include "core/base/VentanaMensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "documents/emision/SellosRecibos.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "documents/ventana/PiezasDocumento.h"

#include <QLineEdit>
#include <memory>

namespace tarnex {

VentanaDocumento::VentanaDocumento(QWidget* parent) : VentanaRegistro(parent) {
    construye_pestanas();
    // F11 and F12 change between the record and the list.
    pestanas_sin_parada(pestanas());
}

QString VentanaDocumento::no_encontrado_en_lista() const {
    return QStringLiteral("No se encontró ") + articulo_definido() + sustantivo();
}

VentanaDocumento::~VentanaDocumento() = default;

// Keeps two flags: `crear_con_obra_` is what the property reads back, `obra_pendiente_` is the
// request still to be served. `otras_peticiones` clears the second alone, so setting true again
// asks for another document and setting false withdraws one not yet served.
void VentanaDocumento::setCrearConObra(bool v) {
    crear_con_obra_ = v;
    obra_pendiente_ = v;
}

void VentanaDocumento::setCrearNueva(bool v) {
    crear_nueva_ = v;
    nueva_pendiente_ = v;
}

// --- Ribbon and load ----------------------------------------------------------------------------

std::vector<BotonDocumento> VentanaDocumento::botones_estandar(const std::vector<BotonDocumento>& otros) const {
    std::vector<BotonDocumento> b = botones_registro(otros);
    // Documents keep F10 and F8 for their fields.
    for (BotonDocumento& boton : b) {
        if (boton.orden == OrdenRegistro::Cancelar) boton.ayuda = QStringLiteral("Cancelar (Ctrl+C)");
        else if (boton.orden == OrdenRegistro::Salir) boton.ayuda = QStringLiteral("Salir (Ctrl+S)");
    }
    return b;
}

void VentanaDocumento::construye_ribbon(const std::vector<BotonDocumento>& botones) {
    TeclasRegistro teclas;
    teclas.f10_cancela = false;
    teclas.f8_sale = false;
    teclas.pestanas = true;
    VentanaRegistro::construye_ribbon(grupos_registro(), botones, teclas);
}

// `HayRegistros` is settled before the cursor moves: on an empty table `ultimo` is not called and
// the window loads with no document.
bool VentanaDocumento::carga_inicial(const QString& tabla) {
    return carga_datos([&] {
        cursor_ = CursorDocumentos(tabla);
        HayRegistros = cursor_.hay_registros();
        if (HayRegistros) cursor_.ultimo();
    });
}

// --- Show ---------------------------------------------------------------------------------------

void VentanaDocumento::muestra_registro() {
    Modificado = Creando = false;
    mostrar();
}

// Must be the last step of a `mostrar`: filling the fields can mark the document as modified, and
// the flags are cleared here once the screen is complete. The ribbon is refreshed after the flags
// and the read-only state are settled.
void VentanaDocumento::fin_mostrar() {
    Modificado = Creando = false;
    bloquea_numero(true);
    if (SoloLectura) habilita_todo(false);
    estado_ribbon();
    if (ListaCargada) marca_codigo_en_lista(codigo_en_pantalla());
    // `vuelve_al_anterior` returns to this mark on cancel, so it is taken at the end of a show,
    // when the cursor and the screen agree. It is empty when the cursor stands on no document.
    marca_ = cursor_.actual();
}

void VentanaDocumento::abre_ventana(const QString& ventana,
                                    const std::vector<std::pair<QString, QVariant>>& propiedades, bool modal) {
    try {
        mensajes().puntero(Puntero::Espera);
        QWidget* w = crea_ventana_o_avisa(ventana);
        mensajes().puntero(Puntero::Normal);
        if (!w) return;
        // The properties go in before the window is shown, so that it already has them when its
        // show event runs.
        for (const auto& [n, v] : propiedades) fija_propiedad(w, n, v);
        if (modal) {
            // The two branches differ in who deletes the window: a modal one belongs to this
            // pointer and goes when the call returns or throws, the other deletes itself on
            // closing.
            std::unique_ptr<QWidget> propia(w);
            muestra_ventana(w, true);
        } else {
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            muestra_ventana(w, false);
        }
    } catch (...) {
        mensajes().puntero(Puntero::Normal);
        muestra_error();
    }
}

void VentanaDocumento::pide_descuentos_sucesivos(QLineEdit* campo, const QString& bruto, const QString& lineales) {
    std::unique_ptr<QWidget> d(crea_ventana_o_avisa(QStringLiteral("frmDescuentosSucesivos")));
    if (!d) return;
    fija_propiedad(d.get(), QStringLiteral("Bruto"), bruto);
    fija_propiedad(d.get(), QStringLiteral("Lineales"), lineales);
    muestra_ventana(d.get(), true);
    // The dialog's answer is read from its properties after the modal show ends, so the dialog
    // must still be alive here. Without a choice `campo` keeps its text and does not take the
    // focus.
    if (lee_propiedad(d.get(), QStringLiteral("Eleccion")).toBool()) {
        campo->setText(lee_propiedad(d.get(), QStringLiteral("Resultado1")).toString());
        campo->setFocus();
    }
}

// --- Cursor -------------------------------------------------------------------------------------

void VentanaDocumento::mueve(Movimiento m) { mueve_cursor(cursor_, m); }

// The number is taken from the screen before the cursor is touched, and the search starts from it
// in case that document has gone. Just the cursor moves; showing is left to the caller.
void VentanaDocumento::relee() {
    const qint32 numero = numero_en_pantalla();
    HayRegistros = cursor_.hay_registros();
    if (HayRegistros) cursor_.busca_desde(numero);
}

// When the number is not found the screen stays as it was, because `mostrar` runs after a
// successful search.
bool VentanaDocumento::ve_a_codigo(const QString& codigo) {
    if (!cursor_.busca(a_largo(codigo))) return false;
    mostrar();
    return true;
}

bool VentanaDocumento::ve_a_peticion(const QString& codigo) {
    const qint32 numero = a_largo(codigo);
    if (!cursor_.busca(numero)) return false;
    // The load showed the last document already; another company's must show from its file.
    if (numero_en_pantalla() != numero || SoloLectura) mostrar();
    return true;
}

// The search runs over the first two fields of the table's definition, so a header table must
// define its number first and at least one more field after it.
QString VentanaDocumento::elige_codigo() {
    const DefTabla def = cursor_.bd().definicion_tabla(tabla_cabecera());
    return busca_en_tabla(tabla_cabecera(), def.Campos.at(0).Nombre, def.Campos.at(1).Nombre, false, QString());
}

QString VentanaDocumento::texto_no_encontrado(const QString& codigo) const {
    return QStringLiteral("No se encontró ") + articulo_definido() + sustantivo() + QStringLiteral(" con número ") + codigo;
}

void VentanaDocumento::descarta_cambios() {
    // The edits go: a changed document shows as stored again; a new one leaves the screen to
    // what the command shows next.
    if (Creando) {
        Modificado = Creando = false;
    } else {
        Modificado = false;
        mostrar();
    }
}

// Looks in the company's database and not through `cursor_`, which in the read-only view stands on
// another file.
bool VentanaDocumento::existe_en_empresa(qint32 numero) const {
    return ServicioDocumentos::numero_existe(base_datos_empresa(), ServicioDocumentos::clase(NombreDocumento), numero);
}

// --- Commands -----------------------------------------------------------------------------------

void VentanaDocumento::numero_tomado(bool al_guardar) {
    // The number may have gone to another copy of the program, whose window is in front: the
    // message comes up over this one.
    VentanaDeMensajes sobre(this);
    // Worked out before `propone_numero` changes the number on screen. If the window proposed 125
    // and 125 is still there at the save, another user took it; if the user typed 90 over it, 90
    // differs from 125 and the plain message is enough. A proposal of 0 means none was made.
    const bool otro_usuario = al_guardar && numero_propuesto_ != 0 && numero_en_pantalla() == numero_propuesto_;
    propone_numero();
    // The new proposal is remembered too, so losing this number as well at the next save gives the
    // same explanation.
    numero_propuesto_ = numero_en_pantalla();
    QString texto = texto_numero_existe();
    if (otro_usuario)
        texto += QStringLiteral("\nOtro usuario ha guardado un documento con este número mientras se creaba este.") +
                 QStringLiteral("\nEl siguiente número libre está ahora en el campo: pulse Guardar de nuevo.");
    MsgBox(texto, Botones::Aceptar, Icono::Informacion, windowTitle());
}

bool VentanaDocumento::guarda(bool avisos) {
    if (SoloLectura || !preparada()) return false;
    VentanaDeMensajes sobre(this);
    // The open edit is taken in before the number and `Modificado` are looked at, since it can
    // change both.
    toma_edicion();
    // Both values are kept apart because `mostrar` clears `Creando` and refills the number, while
    // the log line at the end still needs what was true at the start.
    const bool nuevo = Creando;
    const qint32 numero = numero_en_pantalla();
    try {
        if (rechaza_guardar(nuevo, numero, avisos)) return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    if (faltan_obligatorios(nuevo) || fecha_incorrecta()) return false;
    // Starts as refused, so the save counts as done just when `escribe` has run and said so.
    Escritura r = Escritura::Rechazada;
    try {
        if (nuevo) {
            if (!permitido(permisos_.alta)) return false;
            // An early look that spares the write. Another copy can still take the number after
            // it, which is why the error handler and `Escritura::NumeroTomado` lead to the same
            // message.
            if (existe_en_empresa(numero)) {
                numero_tomado(true);
                return false;
            }
        } else {
            // Nothing changed: nothing is written, versioned, logged or resealed.
            if (!Modificado) {
                guardado_sin_cambios();
                return true;
            }
            // Asked after the test for changes, so a user without this right can still pass
            // through an unchanged document, for instance on the way to printing.
            if (!permitido(permisos_.modificacion)) return false;
        }
        // A receipt the bank holds that the save would change: the user is told and decides.
        if (!escribe_aceptando_recibos_en_banco(windowTitle(), [&] { r = escribe(nuevo, numero, avisos); }))
            return false;
    } catch (const RecibosAlterados& a) {
        // A receipt changed outside the program that the save would rewrite: named, nothing saved.
        MsgBox(a.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return false;
    } catch (const ErrorTarnex& e) {
        // A number taken meanwhile by another copy of the program.
        if (nuevo && e.numero() == 3022) numero_tomado(true);
        else muestra_error(e);
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    switch (r) {
    case Escritura::NumeroTomado: numero_tomado(true); return false;
    case Escritura::Rechazada: return false;
    case Escritura::Hecha: break;
    }
    // From here the document is stored, so nothing below turns the result into false.
    tras_escribir();
    // Has to come before `mostrar`: `Creando` still tells a new row from a changed one, and
    // `fin_mostrar` then selects the row in the list.
    if (ListaCargada) pon_en_lista(fila_lista(), Creando);
    // The first document of an empty table makes the table non-empty without the cursor being
    // asked.
    HayRegistros = true;
    try {
        cursor_.busca(numero);
    } catch (const std::exception&) {
        // The document is stored; a cursor that cannot find it shows the one it stands on.
    }
    mostrar();
    tras_guardar();
    // A failed log line is shown to the user, but the save stands and true is returned.
    try {
        registra(nuevo ? QStringLiteral("CREACION") : QStringLiteral("MODIFICACION"), numero);
    } catch (...) {
        muestra_error();
    }
    return true;
}

bool VentanaDocumento::borra() {
    // Number and code are both read before the delete: the list finds its row by the code as
    // written on screen, the log and the cursor use the number.
    const qint32 numero = numero_en_pantalla();
    const QString listado = codigo_en_pantalla();
    try {
        // The kind's refusal comes before the question, so the user is not asked to confirm a
        // delete that cannot happen.
        if (rechaza_eliminar(numero)) return false;
        if (MsgBox(pregunta_eliminar(), Botones::SiNo, Icono::Pregunta, windowTitle()) != Respuesta::Si)
            return false;
        if (!escribe_baja(numero)) return false;
    } catch (const RecibosAlterados& a) {
        MsgBox(a.texto(), Botones::Aceptar, Icono::Exclamacion, windowTitle());
        return false;
    } catch (...) {
        muestra_error();
        return false;
    }
    if (ListaCargada) quita_de_lista(listado);
    try {
        registra(QStringLiteral("ELIMINACION"), numero);
    } catch (...) {
        muestra_error();
    }
    try {
        // The previous document, or the new first one.
        HayRegistros = cursor_.hay_registros();
        if (HayRegistros) {
            // With 10, 11 and 12 stored, deleting 11 moves back to 10. Deleting 10 leaves nothing
            // before it, the cursor still holds 10, and `primero` takes it to 11.
            cursor_.anterior();
            if (cursor_.actual() == numero) cursor_.primero();
        }
    } catch (const std::exception&) {
        // The document is deleted and logged; a cursor that cannot move shows what it stands on.
    }
    return true;
}

void VentanaDocumento::imprimir() {
    if (SoloLectura || !preparada()) return;
    // The result is not used, because the state left behind decides. A refused save returns before
    // `mostrar`, so a new document still has `Creando` set and cannot be printed; a stored one
    // with pending changes goes on to the save question.
    guarda(false);
    if (Creando) {
        MsgBox(mensaje_no_activa(), Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    if (pregunta_guardar()) return;
    abre_ventana(QStringLiteral("frmImprimirDocumentos"),
                 {{QStringLiteral("Tabla"), tabla_cabecera()}, {QStringLiteral("CodigoRegistro"), codigo_en_pantalla()}},
                 true);
}

void VentanaDocumento::duplicar() {
    if (SoloLectura || !preparada()) return;
    // The copy needs a whole stored document: the same fields as a new one's save.
    if (faltan_obligatorios(true)) return;
    if (!permitido(permisos_.alta)) return;
    // The copy is made from the stored document.
    if (pregunta_guardar()) return;
    try {
        escribe_duplicado();
    } catch (...) {
        muestra_error();
    }
}

// --- Requests and the read-only view ------------------------------------------------------------

bool VentanaDocumento::antes_de_buscar_codigo() {
    try {
        // A request with `FicheroMDB` filled in changes to that file first, so the code is then
        // looked for there. A file that cannot be opened is reported and gives false.
        if (!FicheroMDB.isEmpty()) entra_solo_lectura();
        return true;
    } catch (...) {
        muestra_error();
        return false;
    }
}

void VentanaDocumento::abre_solo_lectura(const QString& ruta) {
    // Keeps the table name and changes the database under it, so the other methods go on working
    // through the same `cursor_`.
    cursor_ = CursorDocumentos(cursor_.tabla(), BaseDatos::abre(ruta, true));
}

void VentanaDocumento::entra_solo_lectura() {
    VentanaRegistro::entra_solo_lectura(FicheroMDB);
    // Read again after the change of file, since the earlier answer was for the company's own
    // table; the ribbon state follows from it.
    HayRegistros = cursor_.hay_registros();
    estado_ribbon();
}

void VentanaDocumento::otras_peticiones() {
    if (obra_pendiente_) {
        // Cleared before `anadir`, so a nested call while it runs does not start the document
        // twice.
        obra_pendiente_ = false;
        anadir();
        // `anadir` can be turned down, by a missing right for example; `Creando` tells whether
        // there is a new document to fill.
        if (Creando) nueva_con_obra(CodigoObra, ClienteObra);
    }
    if (nueva_pendiente_) {
        nueva_pendiente_ = false;
        anadir();
        if (Creando) nueva_con_cliente(ClienteDocumento, RepresentanteDocumento);
    }
}

}  // namespace tarnex
