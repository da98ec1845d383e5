#include "admin/escritorio/frmUtiSMS.h"

#include "admin/escritorio/ComunEscritorio.h"
#include "admin/escritorio/PasarelaSms.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"
#include "ui/controls/rejilla/EditorCelda.h"
#include "ui/dialogs/options/ClavesOpciones.h"
#include "ui/dialogs/options/CuentaSms.h"
#include "ui/controls/NombresIndexados.h"
#include "ui_frmUtiSMS.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QThread>
#include <memory>

namespace tarnex {

namespace {

void error_de(const std::exception& e) {
    muestra_error_de(e);
}

}  // namespace

frmUtiSMS::frmUtiSMS(QWidget* padre) : QWidget(padre), ui_(std::make_unique<Ui::frmUtiSMS>()) {
    ui_->setupUi(this);
    restaura_nombres_indexados(this);
    setWindowFlag(Qt::Window);
    ACPRibbon1 = ui_->ACPRibbon1;
    for (const auto& [i, l] : controles_indexados<QLabel>(this, QStringLiteral("etiCampo"))) etiCampo[i] = l;
    txtUsuario = ui_->bdCampo_2_;
    txtContrasena = ui_->bdCampo_3_;
    txtRemitente = ui_->bdCampo_4_;
    txtTexto = ui_->bdCampo_1_;
    cmbPlantilla = ui_->cmbPlantilla;
    cmdGuardar = ui_->cmdGuardar;
    cmdEliminar = ui_->cmdEliminar;
    btnLimpiar = ui_->btnLimpiar;
    btnSMS = ui_->btnSMS;
    btnSaldo = ui_->btnSaldo;
    btnLineaNueva = ui_->btnLineaNueva;
    btnLineaBorrar = ui_->btnLineaBorrar;
    cSMS = ui_->cSMS;
    Picture1 = ui_->Picture1;
    gridDestinatarios = ui_->gridDestinatarios;
    gridDestinatarios->horizontalHeader()->hide();
    gridDestinatarios->verticalHeader()->hide();
    gridDestinatarios->horizontalHeader()->setStretchLastSection(true);
    gridDestinatarios->setItem(0, 0, new QTableWidgetItem);
    txtDestinatarios = new EditorCelda(gridDestinatarios, QStringLiteral("txtDestinatarios"));
    txtDestinatarios->caja()->setStyleSheet(estilo_fondo(QStringLiteral("QLineEdit"), QColor(0xFF, 0xFF, 0xC0)));

    connect(txtTexto, &QPlainTextEdit::textChanged, this, [this] { cuenta(); });
    connect(cmbPlantilla, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        cmdEliminar->setEnabled(i > 0);
        if (i > 0) txtTexto->setPlainText(cmbPlantilla->itemText(i));
    });
    connect(cmdGuardar, &QPushButton::clicked, this, [this] { guarda_plantilla(); });
    connect(cmdEliminar, &QPushButton::clicked, this, [this] { elimina_plantilla(); });
    connect(btnLimpiar, &QPushButton::clicked, this, [this] {
        txtTexto->clear();
        txtTexto->setFocus();
    });
    connect(btnSMS, &QPushButton::clicked, this, [this] { enviar(); });
    connect(btnSaldo, &QPushButton::clicked, this, [this] {
        ultimo_saldo_ = {};
        actualiza_saldo();
    });
    connect(btnLineaNueva, &QPushButton::clicked, this, [this] { nueva_linea(); });
    connect(btnLineaBorrar, &QPushButton::clicked, this, [this] { borra_linea(); });
    connect(cSMS, &QPushButton::clicked, this, [this] { importa_suscritos(); });
    connect(Picture1, &QPushButton::clicked, this, [] {
        const QString d = GetSetting(opciones::SeccionInstalacion, opciones::DireccionAltaSMS);
        if (d.isEmpty()) {
            MsgBox(QStringLiteral("No se ha configurado la dirección de alta del servicio de SMS."),
                   Botones::Aceptar, Icono::Informacion);
            return;
        }
        abre_asociado(d);
    });
    atajo(this, QKeySequence(Qt::Key_F5), [this] {
        if (btnLineaNueva->isEnabled()) nueva_linea();
    });
    atajo(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { salir(); });
    atajo(this, QKeySequence(Qt::Key_F8), [this] { salir(); });
    construye_cinta(ACPRibbon1, this, {QStringLiteral("Mostrar"), QStringLiteral("Último")},
                    {{"1", "&Configuración", 65, "Configuración"},
                     {"2", "&Ayuda", 27, "Ayuda (F1)"},
                     {"2", "&Salir", 29, "Salir (F8, Ctrl+S)"}},
                    [this](const QString& rotulo) { pulsa_boton(rotulo); });

    try {
        const opciones::ValoresSms v = opciones::carga_sms();
        txtUsuario->setText(v.usuario);
        txtContrasena->setText(v.contrasena.value_or(QString()));
        txtRemitente->setText(v.remitente);
        pasarela_xml_ = pasarela_xml(v.usuario);
        cuenta();
        inicio_plantilla();
    } catch (const std::exception& e) {
        error_de(e);
    }
}

frmUtiSMS::~frmUtiSMS() {
    parar_saldo_->store(true);
    if (hilo_saldo_) hilo_saldo_->wait();
}

void frmUtiSMS::cuenta() {
    if (txtTexto->toPlainText().size() > LargoTextoSms) {
        QString t = txtTexto->toPlainText().left(LargoTextoSms);
        const QSignalBlocker b(txtTexto);
        txtTexto->setPlainText(t);
        txtTexto->moveCursor(QTextCursor::End);
    }
    const QString t = txtTexto->toPlainText();
    const CuentaSms c = cuenta_sms(t);
    etiCampo[EtiMensajes]->setText(QString::number(c.mensajes) + QStringLiteral(" mensajes SMS"));
    etiCampo[EtiCaracteres]->setText(QString::number(c.caracteres) +
                                     QStringLiteral(" caracteres SMS"));
    etiCampo[EtiRestantes]->setText(QString::number(c.restantes) +
                                    QStringLiteral(" caracteres SMS restantes"));
    etiCampo[EtiTotales]->setText(QString::number(c.total) + QStringLiteral(" caracteres totales"));
    etiCampo[EtiTotalesRestantes]->setText(QString::number(LargoTextoSms - c.total) +
                                           QStringLiteral(" caracteres totales restantes"));
    cmdGuardar->setEnabled(!t.isEmpty());
}

void frmUtiSMS::inicio_plantilla() {
    cmbPlantilla->clear();
    cmbPlantilla->addItem(QStringLiteral("Seleccionar..."));
    cmbPlantilla->setCurrentIndex(0);
    cmdEliminar->setEnabled(false);
    try {
        cmbPlantilla->addItems(plantillas_sms(base_datos_empresa()));
    } catch (const std::exception& e) {
        error_de(e);
    }
}

void frmUtiSMS::guarda_plantilla() {
    try {
        guarda_plantilla_sms(base_datos_empresa(), txtTexto->toPlainText());
    } catch (const std::exception& e) {
        error_de(e);
        return;
    }
    MsgBox(QStringLiteral("Se ha guardado una nueva plantilla"), Botones::Aceptar, Icono::Ninguno, titulo_programa());
    inicio_plantilla();
    txtTexto->clear();
    cmdGuardar->setEnabled(false);
}

void frmUtiSMS::elimina_plantilla() {
    bool borrada = false;
    try {
        borrada = borra_plantilla_sms(base_datos_empresa(), cmbPlantilla->currentText());
    } catch (const std::exception& e) {
        error_de(e);
        return;
    }
    // Deleted meanwhile by another window: nothing went, nothing is announced.
    if (borrada)
        MsgBox(QStringLiteral("Se ha eliminado la plantilla seleccionada"), Botones::Aceptar, Icono::Ninguno,
               titulo_programa());
    inicio_plantilla();
}

QStringList frmUtiSMS::destinatarios() const {
    QStringList l;
    for (int r = 0; r < gridDestinatarios->rowCount(); ++r) {
        const QTableWidgetItem* i = gridDestinatarios->item(r, 0);
        l << (i ? i->text() : QString());
    }
    return l;
}

void frmUtiSMS::enviar() {
    if (txtDestinatarios->abierto()) {
        txtDestinatarios->escribe();
        txtDestinatarios->oculta(false);
    }
    PeticionSms p;
    p.usuario = txtUsuario->text();
    p.contrasena = txtContrasena->text();
    p.remitente = txtRemitente->text();
    p.texto = txtTexto->toPlainText();
    p.destinos = destinatarios();
    // Off the interface thread, under the run's panel: a gateway that is slow to answer leaves the
    // window alive, and «Cancelar» ends the wait.
    const bool xml = pasarela_xml_;
    ResultadoSms r;
    OpcionesEjecucion o;
    o.texto = QStringLiteral("Enviando el mensaje SMS ...");
    QPointer<frmUtiSMS> yo(this);
    try {
        ejecuta_en_fondo(this, [&](Avance& a) { r = envia_sms(p, xml, [&a] { return a.para(); }); }, o);
    } catch (const std::exception& e) {
        error_de(e);
        return;
    }
    if (!yo) return;
    switch (r.fin) {
    case ResultadoSms::Fin::Enviado:
        opciones::renueva_contrasena_sms(p.contrasena);
        MsgBox(QStringLiteral("Mensaje Enviado"), Botones::Aceptar, Icono::Informacion, titulo_programa());
        break;
    case ResultadoSms::Fin::QuizaEnviado:
        // Sending it again could send it twice: the user looks first.
        MsgBox(r.descripcion, Botones::Aceptar, Icono::Exclamacion, titulo_programa());
        break;
    case ResultadoSms::Fin::Cancelado:
        MsgBox(r.descripcion, Botones::Aceptar, Icono::Informacion, titulo_programa());
        break;
    case ResultadoSms::Fin::NoEnviado:
        MsgBox(r.descripcion, Botones::Aceptar, Icono::Critico, titulo_programa());
        break;
    case ResultadoSms::Fin::SinPasarela:
        break;
    }
    if (!yo) return;
    ultimo_saldo_ = {};
    actualiza_saldo();
}

void frmUtiSMS::actualiza_saldo() {
    // Activations come often; an unreachable gateway is asked once a minute at most, and off the
    // interface thread, the label taking the answer when it comes.
    if (ultimo_saldo_.isValid() && ultimo_saldo_.secsTo(ahora()) < 60) return;
    if (hilo_saldo_ && !hilo_saldo_->isFinished()) return;
    if (hilo_saldo_) hilo_saldo_->wait();
    ultimo_saldo_ = ahora();
    QPointer<frmUtiSMS> yo(this);
    const QString usuario = txtUsuario->text(), contrasena = txtContrasena->text();
    const bool xml = pasarela_xml_;
    const auto parar = parar_saldo_;
    hilo_saldo_.reset(QThread::create([yo, usuario, contrasena, xml, parar] {
        std::optional<QString> saldo;
        try {
            saldo = consulta_saldo_sms(usuario, contrasena, xml, [parar] { return parar->load(); });
        } catch (const std::exception&) {
            // The label keeps the last balance read.
        }
        if (!saldo) return;
        QMetaObject::invokeMethod(
            qApp,
            [yo, saldo, contrasena] {
                if (!yo) return;
                yo->etiCampo[EtiSaldo]->setText(QStringLiteral("Saldo SMS: ") + *saldo);
                opciones::renueva_contrasena_sms(contrasena);
            },
            Qt::QueuedConnection);
    }));
    hilo_saldo_->start();
}

void frmUtiSMS::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (txtContrasena->text().isEmpty() || txtRemitente->text().isEmpty()) {
        MsgBox(QStringLiteral("     Para acceder a la utilidad") + QLatin1Char('\r') +
                   QStringLiteral("cree su Usuario y Contraseña en") + QLatin1Char('\r') +
                   QStringLiteral("   Utilidades/Configuración/SMS "),
               Botones::Aceptar, Icono::Informacion, titulo_programa());
        std::unique_ptr<QWidget> o(crea_ventana_o_avisa(QStringLiteral("frmOpcionesGenerales")));
        if (o) {
            o->setProperty("Categoria", QStringLiteral("SMS"));
            muestra_ventana(o.get(), true);
        }
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    actualiza_saldo();
    if (!destinatario_.isEmpty()) {
        gridDestinatarios->setRowCount(1);
        gridDestinatarios->setItem(0, 0, new QTableWidgetItem(destinatario_));
        destinatario_.clear();
        txtTexto->setFocus();
    }
}

void frmUtiSMS::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) actualiza_saldo();
}

void frmUtiSMS::nueva_linea() {
    QTableWidget* g = gridDestinatarios;
    const int actual = qMax(0, g->currentRow());
    g->insertRow(actual + 1);
    g->setItem(actual + 1, 0, new QTableWidgetItem);
    g->setCurrentCell(actual + 1, 0);
    g->scrollToItem(g->item(actual + 1, 0), QAbstractItemView::PositionAtTop);
    g->setFocus();
}

void frmUtiSMS::borra_linea() {
    QTableWidget* g = gridDestinatarios;
    const int actual = qMax(0, g->currentRow());
    if (g->rowCount() == 1) g->setItem(0, 0, new QTableWidgetItem);
    else g->removeRow(actual);
    g->setCurrentCell(qMin(actual, g->rowCount() - 1), 0);
    g->setFocus();
}

void frmUtiSMS::importa_suscritos() {
    QStringList l;
    try {
        l = telefonos_suscritos(base_datos_empresa());
    } catch (const std::exception& e) {
        error_de(e);
        return;
    }
    gridDestinatarios->setRowCount(qMax<qsizetype>(1, l.size()));
    gridDestinatarios->setItem(0, 0, new QTableWidgetItem);
    for (int r = 0; r < l.size(); ++r) gridDestinatarios->setItem(r, 0, new QTableWidgetItem(l[r]));
}

void frmUtiSMS::configuracion() {
    std::unique_ptr<QWidget> o(crea_ventana_o_avisa(QStringLiteral("frmOpcionesGenerales")));
    if (o) muestra_ventana(o.get(), true);
}

void frmUtiSMS::salir() {
    close();
}

void frmUtiSMS::pulsa_boton(const QString& rotulo) {
    if (rotulo == QStringLiteral("&Configuración"))
        configuracion();
    else if (rotulo == QLatin1String("&Ayuda")) AbrirAyuda(objectName());
    else if (rotulo == QLatin1String("&Salir")) salir();
}

}  // namespace tarnex
