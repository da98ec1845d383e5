/*
 * Fills and reads the edit window for bank codes and their BICs, on top of a shared maintenance
 * window that calls back into the overrides here. Records reach the three boxes as maps of column
 * names and leave the same way, so loading and saving must agree on the keys. The check of
 * required fields also rewrites the boxes in normal form, so it has to run before they are read
 * for storing.
 */
#include "treasury/sepa/frmbic.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmbic.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tarnex {
namespace {

EntidadMaestro entidad_bic() {
    EntidadMaestro e;
    e.textos = {QStringLiteral("BIC"),      QStringLiteral("Codigos BIC "), QStringLiteral("de la "),
                QStringLiteral("una "),     QStringLiteral("la "),          QStringLiteral("mostrada "),
                QStringLiteral("primera "), QStringLiteral("ultima "),      QStringLiteral("nueva "),
                QStringLiteral("NRBE")};
    e.mensaje_modificado =
        QStringLiteral("El Codigos BIC actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    e.codigo_numerico = false;
    e.ancho_codigo = 4;
    return e;
}

}  // namespace

// Matches the whole string, capitals only, with a length of 8 or 11: "ABCDES2A" and "ABCDES2A123"
// pass, while "ABCDES2A1" and "abcdes2a" fail. An empty string fails too.
bool bic_valido(const QString& bic) {
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return forma.match(bic).hasMatch();
}

frmbic::frmbic(QWidget* padre) : VentanaMaestro(entidad_bic(), padre), ui_(std::make_unique<Ui::frmbic>()) {
    ui_->setupUi(this);
    pon_texto(ui_->etiTitulo, QColor(65, 110, 140));
    restaura_nombres_indexados(this);
    construye_ribbon({});
    ui_->capaVentana->insertWidget(0, widget_ribbon());
    // The array must be filled before the initial load below, because the overrides use these
    // pointers without a null check.
    bdCampo[Campo::Nrbe] = ui_->bdCampo_0_;
    bdCampo[Campo::Bic] = ui_->bdCampo_1_;
    bdCampo[Campo::Nombre] = ui_->bdCampo_2_;
    // Starts at 1, so typing in the code box does not mark the record as modified. textEdited
    // fires for the user's typing but not for setText, so showing a record leaves the mark alone.
    for (int i = 1; i < 3; ++i) connect(bdCampo[i], &QLineEdit::textEdited, this, [this] { marca_modificado(); });
    // Accepts from zero to four digits; shorter codes are padded in comprueba_obligatorios.
    bdCampo[Campo::Nrbe]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    usa_lista_lateral(ui_->lvLista, {QStringLiteral("Cod."), QStringLiteral("Nombre")}, QStringLiteral("Nombre"));
    ordena_lista_lateral();
    ui_->lvLista->setColumnWidth(0, 60);
    mensajes().puntero(Puntero::Normal);
    if (!carga_inicial()) return;
    muestra_registro();
}

// Defined here, where Ui::frmbic is a complete type, as the unique_ptr needs in order to delete
// it.
frmbic::~frmbic() = default;

void frmbic::muestra_campos(const QVariantMap& fila) {
    bdCampo[Campo::Nrbe]->setText(fila.value(QStringLiteral("NRBE")).toString());
    bdCampo[Campo::Bic]->setText(fila.value(QStringLiteral("Bic")).toString());
    bdCampo[Campo::Nombre]->setText(fila.value(QStringLiteral("Nombre")).toString());
}

QVariantMap frmbic::lee_campos() const {
    return {{QStringLiteral("NRBE"), bdCampo[Campo::Nrbe]->text()},
            {QStringLiteral("Bic"), bdCampo[Campo::Bic]->text()},
            {QStringLiteral("Nombre"), bdCampo[Campo::Nombre]->text()}};
}

void frmbic::limpia_todo() {
    for (QLineEdit* e : bdCampo) e->clear();
}

void frmbic::habilita_todo(bool activo) {
    for (QLineEdit* e : bdCampo) e->setEnabled(activo);
}

// Leaves the code box as it is, unlike limpia_todo.
void frmbic::valores_nuevos() {
    bdCampo[Campo::Bic]->clear();
    bdCampo[Campo::Nombre]->clear();
}

QString frmbic::nombre_en_pantalla() const {
    return bdCampo[Campo::Bic]->text();
}

bool frmbic::comprueba_obligatorios(bool) {
    // The table is looked up by four-digit codes, and the bank file takes only a well-formed BIC.
    const QString codigo = bdCampo[Campo::Nrbe]->text().trimmed();
    if (codigo.isEmpty()) {
        MsgBox(QStringLiteral("NRBE:. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, windowTitle());
        bdCampo[Campo::Nrbe]->setFocus();
        return false;
    }
    // Padding keeps leading zeros in the text: "49" becomes "0049".
    bdCampo[Campo::Nrbe]->setText(codigo.rightJustified(4, QLatin1Char('0')));
    // Upper-cased before the check, since bic_valido rejects small letters.
    bdCampo[Campo::Bic]->setText(bdCampo[Campo::Bic]->text().trimmed().toUpper());
    if (!bic_valido(bdCampo[Campo::Bic]->text())) {
        MsgBox(QStringLiteral("El BIC no es válido: debe tener 8 u 11 letras o cifras (ISO 9362)."), Botones::Aceptar,
               Icono::Exclamacion, windowTitle());
        bdCampo[Campo::Bic]->setFocus();
        return false;
    }
    return true;
}

QWidget* frmbic::foco_registro() const {
    return bdCampo[Campo::Bic];
}

bool frmbic::tecla_propia(QKeyEvent* e) {
    // F12 with Shift, Ctrl or Alt is left unhandled.
    if (e->key() != Qt::Key_F12 || e->modifiers() != Qt::NoModifier) return false;
    // F12 moves between the list and the fields.
    if (lista_lateral()->hasFocus()) bdCampo[bdCampo[Campo::Nrbe]->isEnabled() && creando() ? Campo::Nrbe : Campo::Bic]->setFocus();
    else lista_lateral()->setFocus();
    return true;
}

}  // namespace tarnex
