#include "users/FichaEmpresa.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/PermisosUsuario.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/CamposTexto.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui_FichaEmpresa.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tarnex {

FichaEmpresa::FichaEmpresa(const std::vector<CampoEmpresa>& campos, QWidget* padre) : QWidget(padre) {
    Ui::FichaEmpresa ui;
    ui.setupUi(this);
    imagen_ = ui.ImagenEmpresa;
    // Each window shows its own field table, so the boxes are made here, one per field, in two
    // columns; a field of 80 characters or more takes a whole row.
    QGridLayout* rejilla = ui.rejillaCampos;
    int fila = 0, columna = 0;
    for (const CampoEmpresa& c : campos) {
        auto* e = new QLabel(QString::fromUtf8(c.rotulo), this);
        e->setObjectName(QStringLiteral("etiCampo%1").arg(c.indice));
        QWidget* w;
        if (c.limite == 0) {
            auto* t = new QPlainTextEdit(this);
            t->setTabChangesFocus(true);
            t->setMaximumHeight(80);
            connect(t, &QPlainTextEdit::textChanged, this, [this] {
                if (!mostrando_ && al_cambiar) al_cambiar();
            });
            w = t;
            w->setProperty("Tag", QStringLiteral("ULTIMO"));
        } else {
            auto* t = new QLineEdit(this);
            t->setMaxLength(c.limite);
            if (c.tipo != TipoCampoEmpresa::Texto)
                t->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(c.tipo == TipoCampoEmpresa::CodigoPostal && false
                                           ? QStringLiteral("\\d*")
                                           : (c.indice == 0 ? QStringLiteral("[A-Za-z0-9]*")
                                                            : QStringLiteral("\\d*"))),
                    t));
            if (c.tipo == TipoCampoEmpresa::CodigoPostal) t->setAlignment(Qt::AlignRight);
            connect(t, &QLineEdit::textChanged, this, [this] {
                if (!mostrando_ && al_cambiar) al_cambiar();
            });
            t->installEventFilter(this);
            w = t;
        }
        w->setObjectName(QStringLiteral("bdCampo%1").arg(c.indice));
        w->setAccessibleName(QString::fromUtf8(c.rotulo));
        e->setBuddy(w);
        if (c.indice == CampoCodigo || c.indice == CampoNombre) {
            QFont f = w->font();
            f.setBold(true);
            w->setFont(f);
        }
        campos_[c.indice] = w;
        etiquetas_[c.indice] = e;
        const bool ancho = c.limite == 0 || c.limite >= 80;
        if (ancho && columna == 1) {
            ++fila;
            columna = 0;
        }
        auto* celda = new QHBoxLayout;
        celda->addWidget(w);
        if (c.indice == CampoCorreo || c.indice == CampoWeb || c.indice == CampoImagen) {
            auto* b = new QToolButton(this);
            b->setFocusPolicy(Qt::NoFocus);
            if (c.indice == CampoCorreo) {
                b->setObjectName(QStringLiteral("btnEmail"));
                b->setText(QStringLiteral("@"));
                b->setToolTip(QStringLiteral("Envía un e-mail a la dirección indicada"));
                connect(b, &QToolButton::clicked, this, &FichaEmpresa::correo);
            } else if (c.indice == CampoWeb) {
                b->setObjectName(QStringLiteral("btnWeb"));
                b->setText(QStringLiteral("www"));
                b->setToolTip(QStringLiteral("Abre la página web indicada"));
                connect(b, &QToolButton::clicked, this, &FichaEmpresa::web);
            } else {
                b->setObjectName(QStringLiteral("btnAbrir"));
                b->setText(QStringLiteral("..."));
                b->setToolTip(QStringLiteral("Busca un archivo de imagen"));
                connect(b, &QToolButton::clicked, this, [this] {
                    auto* campo = static_cast<QLineEdit*>(campos_.at(CampoImagen));
                    const QString f = QFileDialog::getOpenFileName(
                        this, QStringLiteral("Abrir imagen"), campo->text(),
                        QStringLiteral("Archivos de imagen (*.bmp *.gif *.jpg *.png)"));
                    if (!f.isEmpty()) {
                        campo->setText(f);
                        muestra_imagen();
                    }
                    QDir::setCurrent(estado().CarpetaPrograma);
                });
                celda->addWidget(b);
                auto* borrar = new QToolButton(this);
                borrar->setObjectName(QStringLiteral("btnBorrar"));
                borrar->setText(QStringLiteral("X"));
                borrar->setFocusPolicy(Qt::NoFocus);
                borrar->setToolTip(QStringLiteral("Elimina el archivo de imagen"));
                connect(borrar, &QToolButton::clicked, this, [this] {
                    static_cast<QLineEdit*>(campos_.at(CampoImagen))->clear();
                    muestra_imagen();
                });
                b = borrar;
            }
            celda->addWidget(b);
        }
        rejilla->addWidget(e, fila, columna * 2);
        rejilla->addLayout(celda, fila, columna * 2 + 1, 1, ancho ? 3 : 1);
        if (ancho || columna == 1) {
            ++fila;
            columna = 0;
        } else {
            columna = 1;
        }
    }
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(3, 1);
}

QWidget* FichaEmpresa::campo(int indice) const {
    const auto it = campos_.find(indice);
    return it == campos_.end() ? nullptr : it->second;
}

QLabel* FichaEmpresa::etiqueta(int indice) const {
    const auto it = etiquetas_.find(indice);
    return it == etiquetas_.end() ? nullptr : it->second;
}

void FichaEmpresa::pon_texto(int indice, const QString& t) {
    QWidget* w = campo(indice);
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
}

ValoresEmpresa FichaEmpresa::valores() const {
    ValoresEmpresa v;
    for (const auto& [i, w] : campos_) v[i] = texto_campo(w);
    return v;
}

void FichaEmpresa::muestra(const ValoresEmpresa& v) {
    mostrando_ = true;
    for (const auto& [i, w] : campos_) {
        const auto it = v.find(i);
        pon_texto(i, it == v.end() ? QString() : it->second);
    }
    mostrando_ = false;
    muestra_imagen();
}

void FichaEmpresa::limpia() { muestra({}); }

void FichaEmpresa::habilita(bool si) {
    for (const auto& [i, w] : campos_) w->setEnabled(si);
    imagen_->setEnabled(si);
}

void FichaEmpresa::muestra_imagen() {
    const QString ruta = texto_campo(campo(CampoImagen));
    QPixmap p;
    if (!ruta.isEmpty()) p.load(ruta);
    imagen_->setPixmap(p);
}

void FichaEmpresa::correo() {
    if (!permiso_usuario(estado().UsuarioActual, QStringLiteral("C141"))) {
        muestra_sin_permiso();
        return;
    }
    auto& e = estado();
    e.CorreoDestinatario = texto_campo(campo(CampoNombre));
    e.CorreoDireccion = texto_campo(campo(CampoCorreo));
    e.CorreoAdjunto.clear();
    if (ventana_registrada(QStringLiteral("frmCorreos"))) {
        QWidget* w = crea_ventana(QStringLiteral("frmCorreos"));
        muestra_ventana(w, true);
        delete w;
    }
}

void FichaEmpresa::web() {
    QString destino = texto_campo(campo(CampoWeb));
    if (destino.isEmpty())
        destino = GetSetting(QStringLiteral("Instalación"), QStringLiteral("WebFabricante"));
    if (!destino.isEmpty()) abre_asociado(destino, QStringLiteral("open"));
}

bool FichaEmpresa::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == campo(CampoCodigoPostal) &&
            GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarProvincia")) ==
                QLatin1String("Si"))
            provincia_de_codigo_postal(static_cast<QLineEdit*>(campo(CampoCodigoPostal)),
                                       campo(CampoProvincia));
        if (o == campo(CampoNif) &&
            GetSetting(QStringLiteral("Opciones"), QStringLiteral("ComprobarNIF")) ==
                QLatin1String("Si"))
            comprueba_letra_nif(static_cast<QLineEdit*>(campo(CampoNif)));
        if (o == campo(CampoImagen)) muestra_imagen();
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == campo(CampoCorreo)) correo();
        if (o == campo(CampoWeb)) web();
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace tarnex
