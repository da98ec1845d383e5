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
    bdCampo[Campo::Nrbe] = ui_->bdCampo_0_;
    bdCampo[Campo::Bic] = ui_->bdCampo_1_;
    bdCampo[Campo::Nombre] = ui_->bdCampo_2_;
    for (int i = 1; i < 3; ++i) connect(bdCampo[i], &QLineEdit::textEdited, this, [this] { marca_modificado(); });
    bdCampo[Campo::Nrbe]->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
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
    bdCampo[Campo::Nrbe]->setText(codigo.rightJustified(4, QLatin1Char('0')));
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
    if (lvLista->hasFocus()) bdCampo[bdCampo[Campo::Nrbe]->isEnabled() && creando() ? Campo::Nrbe : Campo::Bic]->setFocus();
    else lvLista->setFocus();
    return true;
}

}  // namespace tarnex
