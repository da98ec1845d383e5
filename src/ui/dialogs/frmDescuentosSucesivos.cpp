#include "ui/dialogs/frmDescuentosSucesivos.h"

#include "core/base/Mensajes.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/dialogs/BotonesDialogos.h"
#include "ui/dialogs/DescuentosSucesivos.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnex {

namespace {

QLabel* importe(QWidget* padre, int indice) {
    auto* l = new QLabel(padre);
    l->setObjectName(QStringLiteral("etiImportes%1").arg(indice));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    l->setPalette(p);
    l->setMinimumWidth(twips(1500));
    l->setContentsMargins(2, 0, 4, 0);
    return l;
}

QLabel* rotulo(QWidget* padre, int indice, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QStringLiteral("etiCampo%1").arg(indice));
    return l;
}

}  // namespace

frmDescuentosSucesivos::frmDescuentosSucesivos(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmDescuentosSucesivos"));
    setWindowTitle(QStringLiteral("Descuentos Sucesivos"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    rejilla->setColumnStretch(0, 1);
    int fila = 0;
    auto fija = [&](int indice, const QString& texto) {
        QLabel* r = rotulo(this, indice, texto);
        etiImportes[static_cast<std::size_t>(indice)] = importe(this, indice);
        r->setBuddy(etiImportes[static_cast<std::size_t>(indice)]);
        etiImportes[static_cast<std::size_t>(indice)]->setAccessibleName(texto);
        rejilla->addWidget(r, fila, 0);
        rejilla->addWidget(etiImportes[static_cast<std::size_t>(indice)], fila, 2);
        ++fila;
    };
    fija(10, QStringLiteral("Bruto:"));
    fija(11, QStringLiteral("Dtos. Lineales:"));
    auto* linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    rejilla->addWidget(linea, fila++, 0, 1, 3);
    fija(12, QStringLiteral("Suma:"));
    for (int i = 1; i <= 5; ++i) {
        const QString texto = QStringLiteral("% Descuento %1:").arg(i);
        QLabel* r = rotulo(this, i, texto);
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        campo->setMaxLength(6);
        campo->setAlignment(Qt::AlignRight);
        campo->setFixedWidth(
            std::max(twips(900), campo->fontMetrics().horizontalAdvance(QStringLiteral("-100,000")) + 14));
        campo->setAccessibleName(texto);
        campo->installEventFilter(this);
        r->setBuddy(campo);
        bdCampo[static_cast<std::size_t>(i)] = campo;
        etiImportes[static_cast<std::size_t>(i)] = importe(this, i);
        etiImportes[static_cast<std::size_t>(i)]->setAccessibleName(
            QStringLiteral("Importe tras el descuento %1").arg(i));
        rejilla->addWidget(r, fila, 0);
        rejilla->addWidget(campo, fila, 1);
        rejilla->addWidget(etiImportes[static_cast<std::size_t>(i)], fila, 2);
        ++fila;
    }
    raiz->addLayout(rejilla);

    btnAceptar = boton_con_imagen(this, "btnAceptar", QStringLiteral("&Aceptar"),
                                  QStyle::SP_DialogApplyButton);
    btnCancelar = boton_con_imagen(this, "btnCancelar", QStringLiteral("&Cancelar"),
                                   QStyle::SP_DialogCancelButton,
                                   QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addSpacing(20);
    botones->addWidget(btnCancelar);
    botones->addStretch();
    raiz->addSpacing(6);
    raiz->addLayout(botones);
    for (QToolButton* b : {btnAceptar, btnCancelar}) b->installEventFilter(this);

    // The five fields are the first stops of the tab order.
    for (int i = 1; i < 5; ++i)
        setTabOrder(bdCampo[static_cast<std::size_t>(i)], bdCampo[static_cast<std::size_t>(i + 1)]);
    setTabOrder(bdCampo[5], btnAceptar);
    setTabOrder(btnAceptar, btnCancelar);

    connect(btnAceptar, &QToolButton::clicked, this, &frmDescuentosSucesivos::Aceptar);
    connect(btnCancelar, &QToolButton::clicked, this, &frmDescuentosSucesivos::Cancelar);
}

void frmDescuentosSucesivos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    inicializa_formulario();
    bdCampo[1]->setFocus();
}

void frmDescuentosSucesivos::inicializa_formulario() {
    centra_formulario(this, true);
    for (int i = 1; i <= 5; ++i) bdCampo[static_cast<std::size_t>(i)]->clear();
    for (QLabel* l : etiImportes)
        if (l) l->clear();
    etiImportes[10]->setText(Bruto);
    etiImportes[11]->setText(Lineales);
    calcula_descuentos();
}

void frmDescuentosSucesivos::calcula_descuentos() {
    std::array<QString, 5> d;
    for (std::size_t i = 0; i < 5; ++i) d[i] = bdCampo[i + 1]->text();
    const auto r = descuentos::calcula(etiImportes[10]->text(), etiImportes[11]->text(), d);
    etiImportes[12]->setText(r.suma);
    for (std::size_t i = 0; i < 5; ++i) etiImportes[i + 1]->setText(r.tras[i]);
}

void frmDescuentosSucesivos::sale_de_campo(QLineEdit* campo) {
    campo->setText(descuentos::normaliza_descuento(campo->text()));
    calcula_descuentos();
}

void frmDescuentosSucesivos::Aceptar() {
    // A click leaves the focus in its field: that field counts as left.
    if (auto* campo = qobject_cast<QLineEdit*>(focusWidget())) sale_de_campo(campo);
    std::array<QString, 5> d;
    for (std::size_t i = 0; i < 5; ++i) d[i] = bdCampo[i + 1]->text();
    const auto importes = descuentos::calcula(etiImportes[10]->text(), etiImportes[11]->text(), d);
    const auto resultado = descuentos::equivalente(importes);
    if (!resultado) {
        MsgBox(QStringLiteral("La suma es cero: no se puede calcular un descuento equivalente."),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        return;
    }
    Resultado1 = *resultado;
    Eleccion = true;
    accept();
}

void frmDescuentosSucesivos::Cancelar() {
    Resultado1.clear();
    Eleccion = false;
    reject();
}

void frmDescuentosSucesivos::keyPressEvent(QKeyEvent* e) {
    // Esc does nothing and Enter moves on, wherever the focus is.
    if (e->key() == Qt::Key_Escape) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmDescuentosSucesivos::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (campo) sale_de_campo(campo);
            focusNextChild();
            return true;
        }
        if (campo && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int codigo = codigo_tecla(k);
            if (codigo >= 32) {
                const int queda = tecla_numerica(codigo, true, campo->text());
                if (queda == 0) return true;
                if (queda != codigo) {
                    campo->insert(QString(QChar(queda)));
                    return true;
                }
            }
        }
    }
    if (campo && e->type() == QEvent::FocusIn) selecciona_texto(campo);
    if (campo && e->type() == QEvent::FocusOut) sale_de_campo(campo);
    return QDialog::eventFilter(o, e);
}

}  // namespace tarnex
