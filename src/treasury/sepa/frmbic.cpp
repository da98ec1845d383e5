#include "treasury/sepa/frmbic.h"

#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/MensajesEstandar.h"
#include "ui/controls/NombresIndexados.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui_frmbic.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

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

bool bic_valido(const QString& bic) {
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return forma.match(bic).hasMatch();
}

frmbic::frmbic(QWidget* padre) : VentanaMaestro(entidad_bic(), padre), ui_(std::make_unique<Ui::frmbic>()) {
    ui_->setupUi(this);
    restaura_nombres_indexados(this);
    construye_ribbon({});
    ui_->capaVentana->insertWidget(0, widget_ribbon());
    bdCampo[0] = ui_->bdCampo_0_;
    bdCampo[1] = ui_->bdCampo_1_;
    bdCampo[2] = ui_->bdCampo_2_;
    for (int i = 1; i < 3; ++i) connect(bdCampo[i], &QLineEdit::textEdited, this, [this] { marca_modificado(); });
    bdCampo[0]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    lvLista = ui_->lvLista;
    lvLista->setColumnWidth(0, 60);
    lvLista->header()->setSectionsClickable(true);
    connect(lvLista->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordenar_columna_lista(lvLista, c); });
    connect(lvLista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || pregunta_guardar()) return;
        try {
            ve_a_codigo(item->text(0));
        } catch (...) {
            muestra_error();
        }
    });
    mensajes().puntero(Puntero::Normal);
    if (!carga_inicial()) return;
    carga_lista_bic();
    muestra_registro();
}

frmbic::~frmbic() = default;

void frmbic::muestra_campos(const QVariantMap& fila) {
    bdCampo[0]->setText(fila.value(QStringLiteral("NRBE")).toString());
    bdCampo[1]->setText(fila.value(QStringLiteral("Bic")).toString());
    bdCampo[2]->setText(fila.value(QStringLiteral("Nombre")).toString());
}

QVariantMap frmbic::lee_campos() const {
    return {{QStringLiteral("NRBE"), bdCampo[0]->text()},
            {QStringLiteral("Bic"), bdCampo[1]->text()},
            {QStringLiteral("Nombre"), bdCampo[2]->text()}};
}

void frmbic::limpia_todo() {
    for (QLineEdit* e : bdCampo) e->clear();
}

void frmbic::habilita_todo(bool activo) {
    for (QLineEdit* e : bdCampo) e->setEnabled(activo);
}

void frmbic::valores_nuevos() {
    bdCampo[1]->clear();
    bdCampo[2]->clear();
}

QString frmbic::nombre_en_pantalla() const {
    return bdCampo[1]->text();
}

bool frmbic::comprueba_obligatorios(bool) {
    // The table is looked up by four-digit codes, and the bank file takes only a well-formed BIC.
    const QString codigo = bdCampo[0]->text().trimmed();
    if (codigo.isEmpty()) {
        MsgBox(QStringLiteral("NRBE:. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, windowTitle());
        bdCampo[0]->setFocus();
        return false;
    }
    bdCampo[0]->setText(codigo.rightJustified(4, QLatin1Char('0')));
    bdCampo[1]->setText(bdCampo[1]->text().trimmed().toUpper());
    if (!bic_valido(bdCampo[1]->text())) {
        MsgBox(QStringLiteral("El BIC no es válido: debe tener 8 u 11 letras o cifras (ISO 9362)."), Botones::Aceptar,
               Icono::Exclamacion, windowTitle());
        bdCampo[1]->setFocus();
        return false;
    }
    return true;
}

QWidget* frmbic::foco_registro() const {
    return bdCampo[1];
}

void frmbic::carga_lista_bic() {
    lvLista->clear();
    try {
        auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT [NRBE], [Nombre] FROM [BIC] ORDER BY [NRBE]"));
        QList<QTreeWidgetItem*> filas;
        for (; !rs->Eof(); rs->MoveNext())
            filas << new QTreeWidgetItem({rs->valor(0).toString(), rs->valor(1).toString()});
        lvLista->addTopLevelItems(filas);
    } catch (...) {
        muestra_error();
    }
}

void frmbic::lista_guardado(const QVariantMap& valores) {
    const QString codigo = valores.value(QStringLiteral("NRBE")).toString();
    const auto hallados = lvLista->findItems(codigo, Qt::MatchExactly, 0);
    QTreeWidgetItem* item = hallados.isEmpty() ? new QTreeWidgetItem(lvLista) : hallados.first();
    item->setText(0, codigo);
    item->setText(1, valores.value(QStringLiteral("Nombre")).toString());
}

void frmbic::lista_eliminado(const QString& codigo) {
    for (QTreeWidgetItem* i : lvLista->findItems(codigo, Qt::MatchExactly, 0)) delete i;
}

bool frmbic::tecla_propia(QKeyEvent* e) {
    if (e->key() != Qt::Key_F12 || e->modifiers() != Qt::NoModifier) return false;
    // F12 moves between the list and the fields.
    if (lvLista->hasFocus()) bdCampo[bdCampo[0]->isEnabled() && creando() ? 0 : 1]->setFocus();
    else lvLista->setFocus();
    return true;
}

}  // namespace tarnex
