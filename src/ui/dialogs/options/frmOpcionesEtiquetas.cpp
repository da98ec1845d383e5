#include "ui/dialogs/options/frmOpcionesEtiquetas.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/RutinasMantenimiento.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/OpcionesEtiquetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tarnex {

using namespace opciones;

frmOpcionesEtiquetas::frmOpcionesEtiquetas(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmOpcionesEtiquetas"));
    setWindowTitle(QStringLiteral("Opciones de Etiquetas"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    construye();
    carga_fuentes();
    centra_formulario(this, true);
    try {
        carga_opciones();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmOpcionesEtiquetas::construye() {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    struct Grupo {
        const char* titulo;
        int primero;
        std::array<const char*, 4> rotulos;
        int cuantos;
    };
    const Grupo grupos[] = {
        {"Tamaño de la página", 0, {"Ancho:", "Alto:"}, 2},
        {"Márgenes de la página", 2, {"Superior:", "Izquierdo:", "Derecho:", "Inferior:"}, 4},
        {"Tamaño de la etiqueta", 6, {"Ancho:", "Alto:"}, 2},
        {"Márgenes de la etiqueta", 8, {"Superior:", "Izquierdo:", "Derecho:", "Inferior:"}, 4},
        {"Distancia entre etiquetas", 12, {"Horizontal:", "Vertical:"}, 2},
    };
    auto caja = [this](QWidget* padre, int i, int largo) {
        auto* fila = new QHBoxLayout;
        auto* e = new QLineEdit(padre);
        e->setObjectName(QStringLiteral("bdCampo%1").arg(i));
        e->setMaxLength(largo);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0.000,0")) + 14);
        bdCampo[static_cast<std::size_t>(i)] = e;
        fila->addWidget(e);
        auto* flechas = new QVBoxLayout;
        flechas->setSpacing(0);
        for (int incremento : {1, -1}) {
            auto* b = new QToolButton(padre);
            b->setObjectName(QStringLiteral("updownCampo%1%2").arg(i).arg(incremento > 0 ? "Arriba" : "Abajo"));
            b->setArrowType(incremento > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setFixedSize(16, 11);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            connect(b, &QToolButton::clicked, this, [this, i, incremento] { paso(i, incremento); });
            flechas->addWidget(b);
        }
        fila->addLayout(flechas);
        return fila;
    };
    int n = 0;
    for (const Grupo& g : grupos) {
        auto* marco = new QGroupBox(QString::fromUtf8(g.titulo), this);
        marco->setObjectName(QStringLiteral("frame%1").arg(n));
        auto* f = new QGridLayout(marco);
        for (int k = 0; k < g.cuantos; ++k) {
            const int i = g.primero + k;
            auto* fila = caja(marco, i, 6);
            auto* r = new QLabel(QString::fromUtf8(g.rotulos[static_cast<std::size_t>(k)]), marco);
            r->setBuddy(bdCampo[static_cast<std::size_t>(i)]);
            bdCampo[static_cast<std::size_t>(i)]->setAccessibleName(
                QString::fromUtf8(g.titulo) + QStringLiteral(", ") + r->text().chopped(1));
            f->addWidget(r, k, 0);
            f->addLayout(fila, k, 1);
            f->addWidget(new QLabel(QStringLiteral("mm."), marco), k, 2);
        }
        rejilla->addWidget(marco, n / 2, n % 2);
        ++n;
    }

    auto* letra = new QGroupBox(QStringLiteral("Tipo de letra"), this);
    letra->setObjectName(QStringLiteral("frameFuente"));
    auto* fl = new QGridLayout(letra);
    comFuente = new QComboBox(letra);
    comFuente->setObjectName(QStringLiteral("comFuente"));
    comFuente->setEditable(false);
    comFuente->setMinimumContentsLength(16);
    comFuente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* rf = new QLabel(QStringLiteral("Fuente:"), letra);
    rf->setBuddy(comFuente);
    comFuente->setAccessibleName(QStringLiteral("Fuente"));
    fl->addWidget(rf, 0, 0);
    fl->addWidget(comFuente, 0, 1, 1, 3);
    auto* rt = new QLabel(QStringLiteral("Tamaño:"), letra);
    auto* ft = caja(letra, 14, 2);
    rt->setBuddy(bdCampo[14]);
    bdCampo[14]->setAccessibleName(QStringLiteral("Tamaño de letra"));
    fl->addWidget(rt, 1, 0);
    fl->addLayout(ft, 1, 1);
    chkNegrita = new QCheckBox(QStringLiteral("Negrita"), letra);
    chkNegrita->setObjectName(QStringLiteral("chkNegrita"));
    chkCursiva = new QCheckBox(QStringLiteral("Cursiva"), letra);
    chkCursiva->setObjectName(QStringLiteral("chkCursiva"));
    chkSubrayado = new QCheckBox(QStringLiteral("Subrayado"), letra);
    chkSubrayado->setObjectName(QStringLiteral("chkSubrayado"));
    fl->addWidget(chkNegrita, 2, 0, 1, 2);
    fl->addWidget(chkCursiva, 2, 2);
    fl->addWidget(chkSubrayado, 2, 3);
    rejilla->addWidget(letra, 2, 1);
    raiz->addLayout(rejilla);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Abandona esta ventana sin seleccionar ningún elemento"));
    for (QPushButton* b : {btnAceptar, btnCancelar}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    connect(btnAceptar, &QPushButton::clicked, this, [this] {
        try {
            guarda_opciones();
        } catch (const std::exception& e) {
            muestra_error(e);
            return;
        }
        salir();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &frmOpcionesEtiquetas::salir);
    for (int i = 0; i < 14; ++i) {
        QLineEdit* e = bdCampo[static_cast<std::size_t>(i)];
        connect(e, &QLineEdit::editingFinished, this,
                [e] { e->setText(reescribe_medida(e->text())); });
    }
}

void frmOpcionesEtiquetas::carga_fuentes() {
    // The screen fonts whether or not a printer is installed: a printer added later prints them.
    QStringList fuentes = estado().FuentesPantalla;
    if (fuentes.isEmpty()) fuentes = QFontDatabase::families();
    comFuente->clear();
    comFuente->addItems(fuentes_etiquetas(fuentes));
}

void frmOpcionesEtiquetas::carga_opciones() {
    const ValoresEtiquetas v = carga_etiquetas();
    for (std::size_t i = 0; i < bdCampo.size(); ++i) bdCampo[i]->setText(v.medidas[i]);
    int f = comFuente->findText(v.fuente);
    // A font no longer installed shows the default one.
    if (f < 0) f = comFuente->findText(FuenteEtiquetasDefecto);
    comFuente->setCurrentIndex(f);
    chkNegrita->setChecked(v.negrita);
    chkCursiva->setChecked(v.cursiva);
    chkSubrayado->setChecked(v.subrayado);
}

void frmOpcionesEtiquetas::guarda_opciones() {
    ValoresEtiquetas v;
    for (std::size_t i = 0; i < bdCampo.size(); ++i) v.medidas[i] = bdCampo[i]->text();
    v.fuente = comFuente->currentText();
    v.negrita = chkNegrita->isChecked();
    v.cursiva = chkCursiva->isChecked();
    v.subrayado = chkSubrayado->isChecked();
    guarda_etiquetas(v);
}

void frmOpcionesEtiquetas::salir() { close(); }

void frmOpcionesEtiquetas::paso(int indice, int incremento) {
    const MedidaEtiqueta& m = medidas_etiquetas()[static_cast<std::size_t>(indice)];
    QLineEdit* e = bdCampo[static_cast<std::size_t>(indice)];
    const double actual = indice == 14 ? e->text().toInt() : a_simple(e->text());
    const double nuevo = std::clamp(std::floor(actual) + incremento, double(m.minimo), double(m.maximo));
    e->setText(formatea(nuevo));
}

bool frmOpcionesEtiquetas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int codigo = codigo_tecla(k);
        if (codigo == 27) return true;   // Esc does nothing
        if (codigo == 13 && !qobject_cast<QPushButton*>(o)) {
            focusNextChild();
            return true;
        }
        for (std::size_t i = 0; i < bdCampo.size(); ++i) {
            if (o != bdCampo[i]) continue;
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
                paso(static_cast<int>(i), k->key() == Qt::Key_Up ? 1 : -1);
                return true;
            }
            if (codigo < 32) break;
            // Lengths are never negative.
            const int filtrado = i == 14 ? tecla_entera(codigo)
                                         : tecla_numerica(codigo, false, bdCampo[i]->text());
            if (filtrado == 0) return true;
            if (filtrado != codigo) {
                bdCampo[i]->insert(QString(QChar(filtrado)));
                return true;
            }
        }
    }
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QMetaObject::invokeMethod(l, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(o, e);
}

void frmOpcionesEtiquetas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace tarnex
