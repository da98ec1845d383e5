#include "fiscal/facturae/frmFacElectrCon.h"

#include "ui_frmFacElectrCon.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/platform/ModCmnDlg.h"
#include "core/text/MensajesEstandar.h"
#include "core/base/Mensajes.h"
#include "core/services/ModuloTbaiInicio.h"
#include "fiscal/facturae/AjustesFace.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <functional>

namespace tarnex {

namespace {

const QString Tbai = QStringLiteral("Tbai");
const QString Firma = QStringLiteral("firma");
const QString FaceS = QStringLiteral("face");
const QString VeriFactu = QStringLiteral("VeriFactu");
const QString Prompt = QStringLiteral("Seleccione un Certificado");

QString lee(const QString& seccion, const QString& llave, const QString& defecto = {}) {
    return LeerConfiguracion(seccion, llave, defecto);
}

QString clave(const QString& seccion, const QString& llave) { return seccion.toUpper() + '/' + llave.toUpper(); }

}  // namespace

frmFacElectrCon::frmFacElectrCon(QWidget* padre) : QDialog(padre), ui(std::make_unique<Ui::frmFacElectrCon>()) {
    ui->setupUi(this);
    ui->cmdPersona->addItems({QStringLiteral("Fisica"), QStringLiteral("Juridica")});
    ui->cmbImpuesto->addItems(entradas_impuesto());
    ui->cmbForal->addItems({QStringLiteral("Araba"), QStringLiteral("Bizkaia"), QStringLiteral("Gipuzkoa")});

    connect(ui->comLista, &QComboBox::activated, this, [this](int i) {
        if (i > 0) ui->txtNombreFirma->setText(ui->comLista->itemText(i));
    });
    connect(ui->comListaTbai, &QComboBox::activated, this, [this](int i) {
        if (i > 0) ui->txtNombreFirmaTbai->setText(ui->comListaTbai->itemText(i));
    });
    connect(ui->CmdRecargarLista, &QPushButton::clicked, this,
            [this] { recarga_lista(ui->comLista, ui->txtNombreFirma, Firma); });
    connect(ui->CmdRecargarListaTbai, &QPushButton::clicked, this,
            [this] { recarga_lista(ui->comListaTbai, ui->txtNombreFirmaTbai, Tbai); });
    auto elige_fichero = [this](QLineEdit* caja) {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Fichero Firma"),
                                                       ruta_programa(QStringLiteral("Certificados")),
                                                       QStringLiteral("Certificados (*.pfx *.p12)"));
        if (!f.isEmpty()) caja->setText(QDir::toNativeSeparators(f));
    };
    connect(ui->cmdFicheroFirma, &QPushButton::clicked, this, [=, this] { elige_fichero(ui->txtNombreFirma); });
    connect(ui->cmdFicheroFirmaTbai, &QPushButton::clicked, this, [=, this] { elige_fichero(ui->txtNombreFirmaTbai); });

    connect(ui->cmbImpuesto, &QComboBox::activated, this, [this](int i) {
        const QString codigo = codigo_de_entrada(i);
        ui->txtImpuesto->setEnabled(codigo.isEmpty());
        if (!codigo.isEmpty()) ui->txtImpuesto->setText(codigo);
    });
    connect(ui->cmdCertificadoVerifactu, &QPushButton::clicked, this, [=, this] { elige_fichero(ui->txtCertificadoVerifactu); });
    connect(ui->ActivarTbai, &QCheckBox::clicked, this, [this](bool marcado) {
        // One company declares to one agency.
        if (marcado) {
            const QString no = rechazo_activacion_tbai();
            if (!no.isEmpty()) {
                ui->ActivarTbai->setChecked(false);
                MsgBox(no, Botones::Aceptar, Icono::Exclamacion);
                return;
            }
        }
        guarda(Tbai, QStringLiteral("Activar"), marcado ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(ui->chkActivarVerifactu, &QCheckBox::clicked, this, [this](bool marcado) {
        try {
            cambia_verifactu(marcado);
        } catch (...) {
            ui->chkActivarVerifactu->setChecked(!marcado);
            muestra_error();
        }
    });
    connect(ui->chkTbaiPre, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!tbai_cargado_) return;
        guarda(Tbai, QStringLiteral("Pre"), marcado ? QStringLiteral("1") : QStringLiteral("0"));
        leidos_[clave(Tbai, QStringLiteral("Pre"))] = marcado ? QStringLiteral("1") : QStringLiteral("0");
        elige_provincia();
    });
    connect(ui->cmbForal, &QComboBox::activated, this, [this](int) { elige_provincia(); });
}

frmFacElectrCon::~frmFacElectrCon() = default;

void frmFacElectrCon::setPagina(const QString& p) {
    pagina_ = p;
    if (p.compare(VeriFactu, Qt::CaseInsensitive) == 0) ui->SSTab1->setCurrentWidget(ui->tabVerifactu);
}

void frmFacElectrCon::cambia_verifactu(bool marcado) {
    const QString titulo = QStringLiteral("VERI*FACTU");
    if (!marcado) {
        // Leaving is the AEAT's matter for the year: the user is told before.
        if (MsgBox(QStringLiteral("VERI*FACTU vale para todo el año natural: la AEAT espera las facturas de este año "
                                  "hasta el 31 de diciembre. Si lo desactiva, las facturas que emita desde ahora no se "
                                  "enviarán a la AEAT.\n\n¿Desactivar VERI*FACTU?"),
                   Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si) {
            ui->chkActivarVerifactu->setChecked(true);
            return;
        }
        activa_verifactu(false);
        return;
    }
    ui->chkActivarVerifactu->setChecked(false);
    if (const QString no = rechazo_activacion_verifactu(); !no.isEmpty()) {
        MsgBox(no, Botones::Aceptar, Icono::Exclamacion, titulo);
        return;
    }
    // The certificate the records go with, and its password, checked at once.
    QString fichero = ui->txtCertificadoVerifactu->text().trimmed();
    if (fichero.isEmpty()) {
        MsgBox(QStringLiteral("Para activar VERI*FACTU elija el certificado de la empresa (fichero pfx o p12): con él se "
                              "envían las facturas a la AEAT."),
               Botones::Aceptar, Icono::Informacion, titulo);
        EstadoPrograma& e = estado();
        e.VentanaDialogo = this;
        e.TituloDialogo = QStringLiteral("Certificado de la empresa");
        e.FiltroDialogo = QStringLiteral("Certificados (*.pfx;*.p12)|*.pfx;*.p12");
        e.FicheroDialogo.clear();
        e.CarpetaDialogo = ruta_programa(QStringLiteral("Certificados"));
        e.OpcionesDialogo = opciones_dialogo::SoloLectura | opciones_dialogo::OcultarSoloLectura;
        dialogo_abrir_fichero();
        fichero = e.FicheroDialogo;
        if (fichero.isEmpty()) return;
        ui->txtCertificadoVerifactu->setText(QDir::toNativeSeparators(fichero));
    }
    QString contrasena = ui->txtClaveVerifactu->text();
    if (contrasena.isEmpty()) {
        const std::optional<QString> c = mensajes().pide_texto(
            QStringLiteral("Contraseña del certificado «%1»:").arg(QFileInfo(fichero).fileName()), titulo, {}, true);
        if (!c) return;
        contrasena = *c;
    }
    if (const QString no = comprueba_certificado_verifactu(fichero, contrasena); !no.isEmpty()) {
        ui->txtClaveVerifactu->clear();
        MsgBox(no + QStringLiteral("\nVERI*FACTU no se ha activado."), Botones::Aceptar, Icono::Exclamacion, titulo);
        return;
    }
    if (MsgBox(aviso_ano_verifactu(hoy().year()) + QStringLiteral("\n\n") + aviso_activacion_verifactu() +
                   QStringLiteral("\n\n¿Activar VERI*FACTU?"),
               Botones::SiNo, Icono::Pregunta, titulo) != Respuesta::Si)
        return;
    QString motivo;
    if (!activa_verifactu_con_certificado(fichero, contrasena, &motivo)) {
        MsgBox(motivo, Botones::Aceptar, Icono::Exclamacion, titulo);
        return;
    }
    ui->txtClaveVerifactu->setText(contrasena);
    ui->chkActivarVerifactu->setChecked(true);
    // Stored already: closing has nothing of them to store again.
    leidos_[clave(VeriFactu, QStringLiteral("Certificado"))] = ui->txtCertificadoVerifactu->text();
    leidos_[clave(VeriFactu, QStringLiteral("ClaveCertificado"))] = contrasena;
}

void frmFacElectrCon::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (cargado_) return;
    cargado_ = true;
    try {
        carga();
    } catch (...) {
        muestra_error();
    }
    // The loading shows the first page; a page asked for before is shown instead.
    if (!pagina_.isEmpty()) setPagina(pagina_);
}

void frmFacElectrCon::carga() {
    carga_firma();
    carga_tbai();
    carga_verifactu();
    recarga_lista(ui->comLista, ui->txtNombreFirma, Firma);
    recarga_lista(ui->comListaTbai, ui->txtNombreFirmaTbai, Tbai);
    const QString persona = lee(FaceS, QStringLiteral("Persona"));
    ui->cmdPersona->setCurrentText(persona.isEmpty() ? QStringLiteral("Fisica") : persona);
    // What closing compares with.
    for (const Ajuste& a : ajustes_cierre()) leidos_.insert(clave(a.seccion, a.llave), a.lee());
}

void frmFacElectrCon::carga_firma() {
    ui->SSTab1->setCurrentIndex(0);
    const EleccionImpuesto imp = eleccion_impuesto(lee(FaceS, QStringLiteral("Impuesto")));
    ui->cmbImpuesto->setCurrentIndex(imp.entrada);
    ui->txtImpuesto->setText(imp.codigo);
    ui->txtImpuesto->setEnabled(imp.editable);
    ui->txtNombreFirma->setText(lee(Firma, QStringLiteral("FicheroFirma")));
    ui->txtpass->setText(lee(Firma, QStringLiteral("FicheroPass")));
    ui->chkFirmarPDF->setChecked(lee(Firma, QStringLiteral("FirmarPDF"), QStringLiteral("0")).trimmed().toInt() != 0);
    ui->txtFirmaLeftX->setText(lee(Firma, QStringLiteral("LeftX"), QStringLiteral("100")));
    ui->txtFirmaLeftY->setText(lee(Firma, QStringLiteral("LeftY"), QStringLiteral("100")));
    ui->txtFirmaRightX->setText(lee(Firma, QStringLiteral("RightX"), QStringLiteral("300")));
    ui->txtFirmaRightY->setText(lee(Firma, QStringLiteral("RightY"), QStringLiteral("200")));
    ui->txtFirmaLinea->setText(lee(Firma, QStringLiteral("linea")));
}

void frmFacElectrCon::carga_tbai() {
    const QString activar = lee(Tbai, QStringLiteral("Activar")).trimmed();
    if (activar.isEmpty() || activar == QLatin1String("0")) {
        ui->ActivarTbai->setChecked(false);
        return;
    }
    ui->ActivarTbai->setChecked(true);
    ui->chkTbaiPre->setChecked(lee(Tbai, QStringLiteral("Pre")).trimmed().toInt() != 0);
    const int foral = lee(Tbai, QStringLiteral("foral")).trimmed().toInt();
    ui->cmbForal->setCurrentIndex(foral >= 0 && foral <= 2 ? foral : 0);
    // The program's addresses, as this computer keeps them; a company file's own are not read.
    for (int i = 0; i < 3; ++i) caja_direccion(i)->setText(direccion_propia(i));
    ui->txtNumSerieDispositivo->setText(lee(Tbai, QStringLiteral("NumSerieDispositivo")));
    ui->txtEpigrafe->setText(lee(Tbai, QStringLiteral("Epigrafe")));
    ui->txtNombreFirmaTbai->setText(lee(Tbai, QStringLiteral("FicheroFirma")));
    ui->txtpassTbai->setText(lee(Tbai, QStringLiteral("FicheroPass")));
    tbai_cargado_ = true;
}

void frmFacElectrCon::carga_verifactu() {
    ui->chkActivarVerifactu->setChecked(lee(VeriFactu, QStringLiteral("Activar")).trimmed() == QLatin1String("1"));
    ui->chkVerifactuPre->setChecked(lee(VeriFactu, QStringLiteral("Pre")).trimmed() == QLatin1String("1"));
    ui->txtCertificadoVerifactu->setText(lee(VeriFactu, QStringLiteral("Certificado")));
    try {
        ui->txtClaveVerifactu->setText(lee(VeriFactu, QStringLiteral("ClaveCertificado")));
    } catch (...) {
        // Kept for another user or computer: typed again here.
    }
    ui->txtEsperaConexionVerifactu->setText(lee(VeriFactu, QStringLiteral("EsperaConexion"), QStringLiteral("10")));
    ui->txtEsperaRespuestaVerifactu->setText(lee(VeriFactu, QStringLiteral("EsperaRespuesta"), QStringLiteral("120")));
    ui->txtDescripcionVerifactu->setText(lee(VeriFactu, QStringLiteral("DescripcionOperacion")));
}

QString frmFacElectrCon::direccion_propia(int cual) const {
    const int p = ui->cmbForal->currentIndex() < 0 ? 0 : ui->cmbForal->currentIndex();
    const UrlsTbai& u = ui->chkTbaiPre->isChecked() ? estado().UrlsTbaiPruebas[p] : estado().UrlsTbaiProduccion[p];
    return cual == 0 ? u.Alta : cual == 1 ? u.Anulacion : u.Qr;
}

QLineEdit* frmFacElectrCon::caja_direccion(int cual) const {
    return cual == 0 ? ui->tbaiAlt : cual == 1 ? ui->tbaiAnu : ui->tbaiQr;
}

void frmFacElectrCon::elige_provincia() {
    if (!tbai_cargado_) return;
    const QString foral = QString::number(ui->cmbForal->currentIndex());
    guarda(Tbai, QStringLiteral("foral"), foral);
    ui->tbaiAlt->setText(direccion_propia(0));
    ui->tbaiAnu->setText(direccion_propia(1));
    ui->tbaiQr->setText(direccion_propia(2));
}

void frmFacElectrCon::recarga_lista(QComboBox* lista, QLineEdit* caja, const QString& seccion) {
    lista->clear();
    const QStringList ficheros = certificados_disponibles();
    if (ficheros.isEmpty()) return;
    lista->addItem(Prompt);
    lista->addItems(ficheros);
    QString guardado;
    try {
        guardado = lee(seccion, QStringLiteral("FicheroFirma"));
    } catch (...) {
        // An unreadable setting chooses no certificate; the user picks one.
    }
    int elegido = 0;
    for (int i = 1; i < lista->count(); ++i)
        if (lista->itemText(i) == guardado) elegido = i;
    lista->setCurrentIndex(elegido);
    if (elegido > 0) caja->setText(lista->itemText(elegido));
}

QList<frmFacElectrCon::Ajuste> frmFacElectrCon::ajustes_cierre() const {
    auto texto = [](QLineEdit* c) { return [c] { return c->text(); }; };
    QList<Ajuste> r;
    if (tbai_cargado_)
        r << Ajuste{Tbai, QStringLiteral("Pre"), [this] { return ui->chkTbaiPre->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }}
          << Ajuste{Tbai, QStringLiteral("NumSerieDispositivo"), texto(ui->txtNumSerieDispositivo)}
          << Ajuste{Tbai, QStringLiteral("Epigrafe"), texto(ui->txtEpigrafe)}
          << Ajuste{Tbai, QStringLiteral("FicheroFirma"), texto(ui->txtNombreFirmaTbai)}
          << Ajuste{Tbai, QStringLiteral("FicheroPass"), texto(ui->txtpassTbai)};
    r << Ajuste{VeriFactu, QStringLiteral("Pre"), [this] { return ui->chkVerifactuPre->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }}
      << Ajuste{VeriFactu, QStringLiteral("Certificado"), texto(ui->txtCertificadoVerifactu)}
      << Ajuste{VeriFactu, QStringLiteral("ClaveCertificado"), texto(ui->txtClaveVerifactu)}
      << Ajuste{VeriFactu, QStringLiteral("EsperaConexion"), texto(ui->txtEsperaConexionVerifactu)}
      << Ajuste{VeriFactu, QStringLiteral("EsperaRespuesta"), texto(ui->txtEsperaRespuestaVerifactu)}
      << Ajuste{VeriFactu, QStringLiteral("DescripcionOperacion"), texto(ui->txtDescripcionVerifactu)};
    r << Ajuste{Firma, QStringLiteral("FicheroFirma"), texto(ui->txtNombreFirma)}
      << Ajuste{Firma, QStringLiteral("FicheroPass"), texto(ui->txtpass)}
      << Ajuste{Firma, QStringLiteral("FirmarPDF"), [this] { return ui->chkFirmarPDF->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }}
      << Ajuste{Firma, QStringLiteral("LeftX"), texto(ui->txtFirmaLeftX)}
      << Ajuste{Firma, QStringLiteral("LeftY"), texto(ui->txtFirmaLeftY)}
      << Ajuste{Firma, QStringLiteral("RightX"), texto(ui->txtFirmaRightX)}
      << Ajuste{Firma, QStringLiteral("RightY"), texto(ui->txtFirmaRightY)}
      << Ajuste{Firma, QStringLiteral("linea"), texto(ui->txtFirmaLinea)}
      << Ajuste{FaceS, QStringLiteral("Impuesto"), texto(ui->txtImpuesto)}
      << Ajuste{FaceS, QStringLiteral("Persona"), [this] { return ui->cmdPersona->currentText(); }};
    return r;
}

void frmFacElectrCon::guarda(const QString& seccion, const QString& llave, const QString& valor) {
    try {
        GuardarConfiguracion(seccion, llave, valor);
    } catch (...) {
        muestra_error();
    }
}

void frmFacElectrCon::done(int r) {
    if (!cerrado_ && cargado_) {
        cerrado_ = true;
        // A VERI*FACTU certificate or password changed is stored only when the password opens it.
        const QString cert = clave(VeriFactu, QStringLiteral("Certificado"));
        const QString pass = clave(VeriFactu, QStringLiteral("ClaveCertificado"));
        const bool cambiado = ui->txtCertificadoVerifactu->text() != leidos_.value(cert) ||
                              ui->txtClaveVerifactu->text() != leidos_.value(pass);
        QString no;
        if (cambiado && !(ui->txtCertificadoVerifactu->text().isEmpty() && ui->txtClaveVerifactu->text().isEmpty()))
            no = comprueba_certificado_verifactu(ui->txtCertificadoVerifactu->text(), ui->txtClaveVerifactu->text());
        if (!no.isEmpty())
            MsgBox(no + QStringLiteral("\nNo se han guardado el certificado ni la contraseña de VERI*FACTU."),
                   Botones::Aceptar, Icono::Exclamacion, QStringLiteral("VERI*FACTU"));
        for (const Ajuste& a : ajustes_cierre()) {
            const QString k = clave(a.seccion, a.llave);
            if (!no.isEmpty() && (k == cert || k == pass)) continue;
            const QString v = a.lee();
            if (v != leidos_.value(k)) guarda(a.seccion, a.llave, v);
        }
        // An address typed here is kept on this computer, for the environment and province shown;
        // emptied, the built-in one comes back.
        if (tbai_cargado_)
            for (int i = 0; i < 3; ++i)
                if (caja_direccion(i)->text() != direccion_propia(i))
                    GuardarUrlTbai(ui->chkTbaiPre->isChecked(), std::max(0, ui->cmbForal->currentIndex()), i,
                                   caja_direccion(i)->text());
    }
    QDialog::done(r);
}

}  // namespace tarnex
