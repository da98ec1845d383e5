#include "fiscal/tbai/frmEpigrafe.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/PermisosUsuario.h"
#include "core/data/modLog.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/controls/ListaImagenes.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex {

namespace {

const QString Titulo = QStringLiteral("Epigrafe");
const QString Entidad = QStringLiteral("epigrafe ");
constexpr int LargoEpigrafe = 15;
constexpr int LargoDescripcion = 50;

BaseDatos& bd() {
    if (!estado().BaseDatosEmpresa || !estado().BaseDatosEmpresa->abierta())
        estado().BaseDatosEmpresa = BaseDatos::abre(estado().FicheroEmpresa);
    return *estado().BaseDatosEmpresa;
}

QString seis(qint32 c) { return QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')); }

bool con_permiso(const char* derecho) {
    if (permiso_usuario(estado().UsuarioActual, QString::fromLatin1(derecho))) return true;
    muestra_sin_permiso();
    return false;
}

}  // namespace

frmEpigrafe::frmEpigrafe(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("frmEpigrafe"));
    setWindowTitle(Titulo);
    resize(716, 444);
    ribbon_ = new ACPRibbon(this);
    ribbon_->setObjectName(QStringLiteral("ACPRibbon1"));
    ribbon_->setTheme(3);
    ribbon_->setImageList(&listaimagenesribbon());
    ribbon_->AddTab(QStringLiteral("1"), Titulo);
    ribbon_->AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Modificar"), false);
    ribbon_->AddCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Navegación"), false);
    ribbon_->AddCat(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("Otros"), false);
    ribbon_->AddCat(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("Último"), false);
    const struct {
        const char *id, *cat, *caption;
        int imagen;
        const char* ayuda;
    } botones[] = {
        {"0", "1", "&Guardar", 1, "Guardar (F9, Ctrl+G)"},
        {"1", "1", "&Cancelar", 3, "Cancelar (F10, Ctrl+C)"},
        {"2", "1", "&Añadir", 5, "Añadir (F2, Ctrl+D)"},
        {"3", "1", "&Eliminar", 7, "Eliminar (F7, Ctrl+M)"},
        {"4", "2", "&Primero", 9, "Primero (Ctrl+Mayus+flecha izq.)"},
        {"5", "2", "&Anterior", 11, "Anterior (Re Pag, Ctrl+flecha izq.)"},
        {"6", "2", "&Siguiente", 13, "Siguiente (Av Pag, Ctrl+flecha der.)"},
        {"7", "2", "&Último", 15, "Ultimo (Ctrl+Mayus+flecha der.)"},
        {"8", "3", "A&ctualizar", 17, "Actualizar (Ctrl+Z)"},
        {"9", "3", "&Buscar", 19, "Buscar (F3, Ctrl+B)"},
        {"10", "3", "&Duplicar", 23, "Duplicar"},
        {"11", "4", "A&yuda", 27, "Ayuda (F1)"},
        {"12", "4", "Sa&lir", 29, "Salir (F8, Ctrl+S)"},
    };
    for (const auto& b : botones)
        ribbon_->AddButton(QString::fromUtf8(b.id), QString::fromUtf8(b.cat), QString::fromUtf8(b.caption),
                           static_cast<qint16>(b.imagen), false, QString::fromUtf8(b.ayuda));
    ribbon_->Refresh();
    connect(ribbon_, &ACPRibbon::ButtonClick, this, [this](const QString&, const QString& c) { boton(c); });

    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("bdCampo0"));
    codigo_->setMaxLength(6);
    codigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigo_));
    epigrafe_ = new QLineEdit(this);
    epigrafe_->setObjectName(QStringLiteral("bdCampo1"));
    // The column holds 15: nothing longer can be typed, so nothing is cut on saving.
    epigrafe_->setMaxLength(LargoEpigrafe);
    descripcion_ = new QPlainTextEdit(this);
    descripcion_->setObjectName(QStringLiteral("bdCampo3"));
    descripcion_->setTabChangesFocus(true);
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("lvLista"));
    lista_->setColumnCount(2);
    lista_->setHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Descripcion")});
    lista_->setRootIsDecorated(false);

    auto* rejilla = new QGridLayout;
    auto etiqueta = [&](const char* nombre, const char* texto, QWidget* campo, int fila) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setBuddy(campo);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        campo->setAccessibleName(l->text());
        rejilla->addWidget(l, fila, 1);
        rejilla->addWidget(campo, fila, 2);
    };
    auto* lista_etiqueta = new QLabel(QStringLiteral("Lista (F12)"), this);
    lista_etiqueta->setObjectName(QStringLiteral("etiCampo17"));
    rejilla->addWidget(lista_etiqueta, 0, 0);
    rejilla->addWidget(lista_, 1, 0, 4, 1);
    etiqueta("etiCampo0", "Código:", codigo_, 1);
    etiqueta("etiCampo1", "Epigrafe::", epigrafe_, 2);
    etiqueta("etiCampo22", "Descripcion:", descripcion_, 3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ribbon_);
    v->addLayout(rejilla);

    for (QWidget* w : {static_cast<QWidget*>(codigo_), static_cast<QWidget*>(epigrafe_),
                       static_cast<QWidget*>(descripcion_), static_cast<QWidget*>(lista_)})
        w->installEventFilter(this);
    connect(epigrafe_, &QLineEdit::textEdited, this, [this] { marca_cambio(); });
    connect(descripcion_, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 50.
        if (descripcion_->toPlainText().size() > LargoDescripcion) {
            QString t = descripcion_->toPlainText().left(LargoDescripcion);
            descripcion_->setPlainText(t);
            descripcion_->moveCursor(QTextCursor::End);
        }
        marca_cambio();
    });
    connect(lista_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        if (pregunta_guardar()) return;
        const qint32 c = it->text(0).toInt();
        if (existe(c)) muestra(c);
        else MsgBox(QStringLiteral("No se encontró la epigrafe ") + it->text(0) + QStringLiteral(" - ") + it->text(1),
                    Botones::Aceptar, Icono::Informacion, Titulo);
    });

    try {
        carga_lista();
        const QVariant ultimo_codigo = bd().valor_consulta(QStringLiteral("SELECT max(num) FROM Epigrafes"));
        cargado_ = true;
        if (ultimo_codigo.isNull()) muestra_vacio();
        else muestra(ultimo_codigo.toInt());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
    mensajes().puntero(Puntero::Normal);
}

void frmEpigrafe::boton(const QString& c) {
    if (c == QLatin1String("&Guardar")) guardar();
    else if (c == QLatin1String("&Cancelar")) cancelar();
    else if (c == QLatin1String("&Añadir")) anadir();
    else if (c == QLatin1String("&Eliminar")) eliminar();
    else if (c == QLatin1String("&Primero")) primero();
    else if (c == QLatin1String("&Anterior")) anterior();
    else if (c == QLatin1String("&Siguiente")) siguiente();
    else if (c == QLatin1String("&Último")) ultimo();
    else if (c == QLatin1String("A&ctualizar")) actualizar();
    else if (c == QLatin1String("&Buscar")) buscar();
    else if (c == QLatin1String("&Duplicar")) duplicar();
    else if (c == QLatin1String("Sa&lir")) salir();
}

void frmEpigrafe::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    activacion();
}

void frmEpigrafe::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) activacion();
}

// Requests handed to the window act once.
void frmEpigrafe::activacion() {
    if (!cargado_) {
        close();
        return;
    }
    if (creando_alta_ != 0) {
        (creando_alta_ == 1 ? static_cast<QWidget*>(epigrafe_) : descripcion_)->setFocus();
        creando_alta_ = 0;
        return;
    }
    if (alta_pendiente_) {
        alta_pendiente_ = false;
        anadir();
        codigo_->setText(alta_rapida_);
        epigrafe_->setFocus();
        return;
    }
    if (busqueda_pendiente_) {
        busqueda_pendiente_ = false;
        const qint32 c = codigo_busqueda_.toInt();
        if (!codigo_busqueda_.isEmpty() && existe(c)) muestra(c);
        else MsgBox(QStringLiteral("No se encontró la epigrafe  con código ") + codigo_busqueda_,
                    Botones::Aceptar, Icono::Informacion, Titulo);
    }
}

bool frmEpigrafe::existe(qint32 codigo) {
    return !bd().valor_consulta(QStringLiteral("SELECT num FROM Epigrafes WHERE num = ?"), {codigo}).isNull();
}

qint32 frmEpigrafe::siguiente_codigo() {
    return bd().valor_consulta(QStringLiteral("SELECT COALESCE(max(num), 0) + 1 FROM Epigrafes")).toInt();
}

void frmEpigrafe::modo_edicion(bool activo) {
    ribbon_->ButtonEnable(QStringLiteral("0"), activo);
    ribbon_->ButtonEnable(QStringLiteral("1"), activo);
}

void frmEpigrafe::marca_cambio() {
    if (mostrando_ || cambio_ || anadiendo_ || actual_ == 0) return;
    cambio_ = true;
    codigo_->setEnabled(false);
    modo_edicion(true);
}

void frmEpigrafe::muestra(qint32 codigo) {
    auto rs = bd().OpenRecordset(QStringLiteral("SELECT num, Epigrafe, Descripcion FROM Epigrafes WHERE num = ?"),
                                 TipoRecordset::Dinamico, {codigo});
    if (rs->Eof()) {
        muestra_vacio();
        return;
    }
    mostrando_ = true;
    for (QWidget* w : {static_cast<QWidget*>(codigo_), static_cast<QWidget*>(epigrafe_), static_cast<QWidget*>(descripcion_)})
        w->setEnabled(true);
    codigo_->setText(QString::number(rs->valor(0).toInt()));
    epigrafe_->setText(rs->valor(1).toString());
    descripcion_->setPlainText(rs->valor(2).toString());
    mostrando_ = false;
    actual_ = codigo;
    cambio_ = anadiendo_ = false;
    codigo_->setEnabled(false);
    modo_edicion(false);
    const auto filas = lista_->findItems(seis(codigo), Qt::MatchExactly, 0);
    if (!filas.isEmpty()) {
        lista_->setCurrentItem(filas.first());
        lista_->scrollToItem(filas.first());
    }
}

void frmEpigrafe::muestra_vacio() {
    mostrando_ = true;
    codigo_->clear();
    epigrafe_->clear();
    descripcion_->clear();
    mostrando_ = false;
    for (QWidget* w : {static_cast<QWidget*>(codigo_), static_cast<QWidget*>(epigrafe_), static_cast<QWidget*>(descripcion_)})
        w->setEnabled(false);
    actual_ = 0;
    cambio_ = anadiendo_ = false;
}

void frmEpigrafe::carga_lista() {
    lista_->clear();
    auto rs = bd().OpenRecordset(QStringLiteral("SELECT num, Descripcion FROM Epigrafes ORDER BY num"));
    for (; !rs->Eof(); rs->MoveNext())
        lista_->addTopLevelItem(new QTreeWidgetItem({seis(rs->valor(0).toInt()), rs->valor(1).toString()}));
}

void frmEpigrafe::actualiza_lista(qint32 codigo, const QString& descripcion) {
    const auto filas = lista_->findItems(seis(codigo), Qt::MatchExactly, 0);
    if (filas.isEmpty()) lista_->addTopLevelItem(new QTreeWidgetItem({seis(codigo), descripcion}));
    else filas.first()->setText(1, descripcion);
}

bool frmEpigrafe::pregunta_guardar() {
    if (!anadiendo_ && !cambio_) return false;
    const Respuesta r = MsgBox(QStringLiteral("El epigrafe actual ha sufrido modificaciones. ¿Desea guardar los cambios?"),
                               Botones::SiNoCancelar, Icono::Pregunta, Titulo);
    if (r == Respuesta::Cancelar) return true;
    if (r == Respuesta::Si) guardar();
    if (anadiendo_ || cambio_) {
        // Dropped: the stored values come back.
        const qint32 volver = actual_;
        cambio_ = anadiendo_ = false;
        if (volver && existe(volver)) muestra(volver);
    }
    return false;
}

bool frmEpigrafe::campos_obligatorios() {
    if (anadiendo_ && codigo_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Código:. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, Titulo);
        codigo_->setFocus();
        return false;
    }
    if (epigrafe_->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Epigrafe::. Campo a rellenar obligatorio."), Botones::Aceptar, Icono::Informacion, Titulo);
        epigrafe_->setFocus();
        return false;
    }
    return true;
}

void frmEpigrafe::guardar() {
    if (!anadiendo_ && !cambio_) return;
    if (!campos_obligatorios()) return;
    const qint32 codigo = codigo_->text().toInt();
    const QString desc = descripcion_->toPlainText();
    try {
        if (anadiendo_) {
            if (existe(codigo)) {
                MsgBox(QStringLiteral("Este código ya existe."), Botones::Aceptar, Icono::Informacion, Titulo);
                codigo_->setText(QString::number(siguiente_codigo()));
                codigo_->setFocus();
                return;
            }
            Transaccion t(bd());
            bd().Execute(QStringLiteral("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (?, ?, ?)"),
                         {codigo, epigrafe_->text(), desc});
            t.confirma();
            actualiza_lista(codigo, desc);
            escribe_log(QStringLiteral("CREACION"), Entidad, QStringLiteral("cod. ") + QString::number(codigo));
            muestra(codigo);
            if (!alta_rapida_.isEmpty()) close();
        } else {
            if (!con_permiso("C43")) return;
            Transaccion t(bd());
            bd().Execute(QStringLiteral("UPDATE Epigrafes SET Epigrafe = ?, Descripcion = ? WHERE num = ?"),
                         {epigrafe_->text(), desc, actual_});
            t.confirma();
            actualiza_lista(actual_, desc);
            escribe_log(QStringLiteral("MODIFICACION"), Entidad, QStringLiteral("cod. ") + QString::number(actual_));
            muestra(actual_);
        }
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

void frmEpigrafe::cancelar() {
    if (anadiendo_) {
        anadiendo_ = false;
        if (actual_ && existe(actual_)) muestra(actual_);
        else muestra_vacio();
    } else if (cambio_) {
        cambio_ = false;
        muestra(actual_);
    }
}

void frmEpigrafe::anadir() {
    if (!con_permiso("C42")) return;
    if (anadiendo_) return;
    if (pregunta_guardar()) return;
    mostrando_ = true;
    for (QWidget* w : {static_cast<QWidget*>(codigo_), static_cast<QWidget*>(epigrafe_), static_cast<QWidget*>(descripcion_)})
        w->setEnabled(true);
    epigrafe_->clear();
    descripcion_->clear();
    codigo_->setText(QString::number(siguiente_codigo()));
    mostrando_ = false;
    anadiendo_ = true;
    modo_edicion(true);
    codigo_->setFocus();
}

void frmEpigrafe::eliminar() {
    if (anadiendo_) return;
    if (!con_permiso("C44")) return;
    if (actual_ == 0 && !existe(0)) {
        muestra_vacio();
        return;
    }
    const qint32 codigo = actual_;
    // Code 0 is protected; a heading that an article uses stays (the LROE batches quote it).
    const bool en_uso = bd().valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos WHERE Epigrafe = ?"),
                                            {codigo}).toInt() > 0;
    if (codigo == 0 || en_uso) {
        MsgBox(QStringLiteral("Imposible eliminar la epigrafe con este código."), Botones::Aceptar, Icono::Informacion, Titulo);
        return;
    }
    if (MsgBox(QStringLiteral("Confirma la eliminación de la epigrafe \n") + codigo_->text() + QStringLiteral(" - ") +
                   epigrafe_->text(),
               Botones::SiNo, Icono::Pregunta, Titulo) != Respuesta::Si)
        return;
    try {
        Transaccion t(bd());
        bd().Execute(QStringLiteral("DELETE FROM Epigrafes WHERE num = ?"), {codigo});
        t.confirma();
        for (QTreeWidgetItem* it : lista_->findItems(seis(codigo), Qt::MatchExactly, 0)) delete it;
        escribe_log(QStringLiteral("ELIMINACION"), Entidad, QString::number(codigo));
        QVariant otro = bd().valor_consulta(QStringLiteral("SELECT max(num) FROM Epigrafes WHERE num < ?"), {codigo});
        if (otro.isNull()) otro = bd().valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE num > ?"), {codigo});
        if (otro.isNull()) muestra_vacio();
        else muestra(otro.toInt());
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

void frmEpigrafe::mueve(const QString& consulta, const QString&) {
    if (actual_ == 0 && !existe(0) && lista_->topLevelItemCount() == 0) return;
    if (pregunta_guardar()) return;
    const QVariant c = bd().valor_consulta(consulta, {actual_});
    if (!c.isNull()) muestra(c.toInt());
    else if (existe(actual_)) muestra(actual_);
}

void frmEpigrafe::primero() { mueve(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE ? IS NOT NULL"), {}); }
void frmEpigrafe::ultimo() { mueve(QStringLiteral("SELECT max(num) FROM Epigrafes WHERE ? IS NOT NULL"), {}); }
void frmEpigrafe::anterior() { mueve(QStringLiteral("SELECT max(num) FROM Epigrafes WHERE num < ?"), {}); }
void frmEpigrafe::siguiente() { mueve(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE num > ?"), {}); }

void frmEpigrafe::actualizar() {
    if (pregunta_guardar()) return;
    carga_lista();
    QVariant c = bd().valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes WHERE num >= ?"), {actual_});
    if (c.isNull()) c = bd().valor_consulta(QStringLiteral("SELECT min(num) FROM Epigrafes"));
    if (c.isNull()) muestra_vacio();
    else muestra(c.toInt());
}

void frmEpigrafe::buscar() {
    if (pregunta_guardar()) return;
    if (!ventana_registrada(QStringLiteral("frmBuscar"))) return;
    QWidget* w = crea_ventana(QStringLiteral("frmBuscar"));
    fija_propiedad(w, QStringLiteral("Tabla"), QStringLiteral("Epigrafes"));
    fija_propiedad(w, QStringLiteral("Campo1"), QStringLiteral("num"));
    fija_propiedad(w, QStringLiteral("Campo2"), QStringLiteral("Epigrafe"));
    fija_propiedad(w, QStringLiteral("CampoBusqueda"), QStringLiteral("Epigrafe"));
    fija_propiedad(w, QStringLiteral("Actualiza"), false);
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QEventLoop bucle;
    connect(w, &QObject::destroyed, &bucle, &QEventLoop::quit);
    while (w->isVisible()) bucle.processEvents(QEventLoop::WaitForMoreEvents);
    if (lee_propiedad(w, QStringLiteral("Eleccion")).toBool()) {
        const qint32 c = lee_propiedad(w, QStringLiteral("Resultado1")).toInt();
        if (existe(c)) muestra(c);
    }
    w->deleteLater();
}

void frmEpigrafe::duplicar() {
    // A duplicate adds a row: it needs the right to add.
    if (!con_permiso("C42")) return;
    if (!campos_obligatorios()) return;
    std::optional<QString> r;
    for (;;) {
        r = mensajes().pide_texto(QStringLiteral("Introduzca el código de la nueva epigrafe "), Titulo,
                                  QString::number(siguiente_codigo()), false);
        if (!r || r->trimmed().isEmpty()) return;
        *r = r->trimmed().left(6);
        static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
        if (digitos.match(*r).hasMatch()) break;
        MsgBox(QStringLiteral("Solo se permiten códigos numéricos"), Botones::Aceptar, Icono::Informacion, Titulo);
    }
    const qint32 codigo = r->toInt();
    if (existe(codigo)) {
        MsgBox(QStringLiteral("Ya existe una epigrafe con ese código."), Botones::Aceptar, Icono::Informacion, Titulo);
        return;
    }
    try {
        Transaccion t(bd());
        bd().Execute(QStringLiteral("INSERT INTO Epigrafes (num, Epigrafe, Descripcion) VALUES (?, ?, ?)"),
                     {codigo, epigrafe_->text(), descripcion_->toPlainText()});
        t.confirma();
        actualiza_lista(codigo, descripcion_->toPlainText());
        escribe_log(QStringLiteral("DUPLICADO"), Entidad, QString::number(codigo));
        cambio_ = anadiendo_ = false;
        muestra(codigo);
    } catch (const ErrorTarnex& e) {
        muestra_error(e);
    }
}

void frmEpigrafe::salir() { close(); }

void frmEpigrafe::closeEvent(QCloseEvent* e) {
    if (cargado_ && pregunta_guardar()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

bool frmEpigrafe::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape && (o == codigo_ || (o == epigrafe_ && !anadiendo_))) {
            cancelar();
            return true;
        }
        if (o == codigo_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab)) {
            const qint32 c = codigo_->text().toInt();
            if (anadiendo_ && !codigo_->text().isEmpty() && existe(c)) {
                anadiendo_ = false;
                muestra(c);
                return true;
            }
        }
        keyPressEvent(k);
        if (k->isAccepted()) return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmEpigrafe::keyPressEvent(QKeyEvent* e) {
    const auto m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = m == Qt::ControlModifier, nada = m == Qt::NoModifier,
               ctrl_shift = m == (Qt::ControlModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_G: if (ctrl) return guardar(); break;
    case Qt::Key_F9: if (nada) return guardar(); break;
    case Qt::Key_F10: if (nada) return cancelar(); break;
    case Qt::Key_D: if (ctrl) return anadir(); break;
    case Qt::Key_F2: if (nada) return anadir(); break;
    case Qt::Key_M: if (ctrl) return eliminar(); break;
    case Qt::Key_F7: if (nada) return eliminar(); break;
    case Qt::Key_PageUp: if (nada) return anterior(); break;
    case Qt::Key_PageDown: if (nada) return siguiente(); break;
    case Qt::Key_Left: if (ctrl) return anterior(); if (ctrl_shift) return primero(); break;
    case Qt::Key_Right: if (ctrl) return siguiente(); if (ctrl_shift) return ultimo(); break;
    case Qt::Key_Z: if (ctrl) return actualizar(); break;
    case Qt::Key_B: if (ctrl) return buscar(); break;
    case Qt::Key_F3: if (nada) return buscar(); break;
    case Qt::Key_S: if (ctrl) return salir(); break;
    case Qt::Key_F8: if (nada) return salir(); break;
    default: break;
    }
    e->ignore();
}

}  // namespace tarnex
