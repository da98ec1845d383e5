/*
 * Drives comprueba_codigo from a field in a calling window: it looks a code up, shows the name in
 * a label, and for a missing code either marks the label or offers to create the record. A small
 * master window, registered as frmClientes, notes how it was opened, inserts the client and closes
 * itself, so a whole creation runs without a user. Those notes reach the tests through altas().
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BusquedasClave.h"
#include "core/widgets/CompruebaCodigo.h"
#include "core/widgets/RegistroVentanas.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <memory>

using namespace tarnex;

namespace {

// The window that holds the code field.
class VentanaLlamante : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 CreandoAlta MEMBER CreandoAlta)
public:
    // Receives the field number passed to comprueba_codigo once a creation has gone through; 0
    // means that none has.
    qint16 CreandoAlta = 0;
};

// A master window in quick-creation mode: it saves the code it was given and closes.
struct Alta {
    QString ventana, codigo;
    bool modal = false;
};
// The static list outlives each window and each test, so SetUp empties it.
std::vector<Alta>& altas() {
    static std::vector<Alta> a;
    return a;
}

class MaestroDePrueba : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AltaRapida MEMBER AltaRapida)
public:
    QString AltaRapida;
    // Shared ownership keeps the database alive for as long as the window may still write to it.
    std::shared_ptr<BaseDatos> bd;

protected:
    void showEvent(QShowEvent*) override {
        altas().push_back({objectName(), AltaRapida, isModal()});
        pruebas::inserta(
            *bd, "Clientes",
            {{"Codigo", AltaRapida.toInt()}, {"Razon Social", QString("Nuevo cliente")}});
        // A zero timer leaves the close to the event loop, after the show has finished, so a
        // caller that waits on the modal window is released.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

}  // namespace

class CompruebaCodigo : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        altas().clear();
        bd_ = pruebas::empresa_de_plantilla();
        ASSERT_TRUE(bd_);
        pruebas::inserta(*bd_, "Clientes",
                         {{"Codigo", 7}, {"Razon Social", QString("Ferretería López")}});
        // A member cannot be captured by name, so a local copy lets the factory hold the database
        // itself and not a pointer to the fixture.
        auto bd = bd_;
        registra_ventana("frmClientes", [bd] {
            auto* m = new MaestroDePrueba;
            m->setObjectName("frmClientes");
            m->bd = bd;
            return m;
        });
        // Both widgets are children of llamante_, which deletes them; the fixture must not.
        campo_ = new QLineEdit(&llamante_);
        etiqueta_ = new QLabel(QString("antes"), &llamante_);
    }
    void TearDown() override {
        // The registered factory holds a reference to the database, so it is removed before the
        // fixture lets go of its own.
        borra_registro_ventanas();
        bd_.reset();
        pruebas::PruebaTarnex::TearDown();
    }
    // The 3 is this field's number, the value the tests later expect in CreandoAlta.
    void valida(const QString& codigo, bool preguntar = true, const QString& tabla = "Clientes") {
        campo_->setText(codigo);
        comprueba_codigo(campo_, 3, etiqueta_, tabla, "Razon Social", preguntar);
    }

    std::shared_ptr<BaseDatos> bd_;
    VentanaLlamante llamante_;
    QLineEdit* campo_;
    QLabel* etiqueta_;
};

TEST_F(CompruebaCodigo, EmptyAndExistingCodesAskNothing) {
    // The table does not exist, yet no message may appear: an empty code clears the label without
    // a lookup.
    valida("", true, "Tabla Que No Existe");
    EXPECT_EQ(etiqueta_->text(), "");
    valida("7");
    EXPECT_EQ(etiqueta_->text(), "Ferretería López");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(CompruebaCodigo, MissingCodeWithoutAskingOrAnsweredNoIsMarked) {
    valida("9", false);
    EXPECT_EQ(etiqueta_->text(), marca_no_existe());
    EXPECT_TRUE(msg.registro().empty());

    msg.responde(Respuesta::No);
    valida("9");
    // Compared with the literal text, so a change in marca_no_existe() does not go unnoticed.
    EXPECT_EQ(etiqueta_->text(), " ¡¡ NO EXISTE !! ");
    ASSERT_EQ(msg.textos_mostrados(),
              QStringList({"El código 9 no existe.\n¿Desea darlo de alta?"}));
    EXPECT_EQ(msg.ultimo().titulo, "Clientes");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
    EXPECT_EQ(msg.ultimo().icono, Icono::Pregunta);
    EXPECT_TRUE(altas().empty());
    EXPECT_EQ(llamante_.CreandoAlta, 0);
}

TEST_F(CompruebaCodigo, AnsweredYesCreatesInTheMasterWindowAndRefocusesLater) {
    msg.responde(Respuesta::Si);
    valida("9");
    ASSERT_EQ(altas().size(), 1u);
    EXPECT_EQ(altas()[0].ventana, "frmClientes");
    EXPECT_EQ(altas()[0].codigo, "9");
    EXPECT_TRUE(altas()[0].modal);
    EXPECT_EQ(llamante_.CreandoAlta, 3);
    // Still marked until the field is validated again.
    EXPECT_EQ(etiqueta_->text(), marca_no_existe());
    // The master window has inserted client 9 by now, so this second pass finds the name and the
    // count of questions stays at one.
    valida("9");
    EXPECT_EQ(etiqueta_->text(), "Nuevo cliente");
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
}

TEST_F(CompruebaCodigo, FailuresShowTheStandardMessageAndOpenNothing) {
    // A table that cannot be read.
    valida("9", true, "Tabla Que No Existe");
    EXPECT_EQ(etiqueta_->text(), "");
    // A calling window that cannot be told to refocus the field.
    QWidget sin_propiedad;
    auto* campo = new QLineEdit("9", &sin_propiedad);
    msg.responde(Respuesta::Si);
    comprueba_codigo(campo, 2, etiqueta_, "Clientes", "Razon Social", true);
    // A table whose master window is not installed.
    msg.responde(Respuesta::Si);
    valida("4", true, "Zonas");

    QStringList errores;
    for (const QString& t : msg.textos_mostrados())
        if (t.startsWith("Se ha producido el error nº ")) errores << t;
    // One error for each case above: the unreadable table, the window without the property, the
    // unregistered master. The log also holds the questions, hence the filter by prefix.
    EXPECT_EQ(errores.size(), 3) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_TRUE(altas().empty());
    EXPECT_EQ(llamante_.CreandoAlta, 0);
    // A failure must also give back the normal pointer, or the program would go on looking busy.
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(CompruebaCodigo, EveryMasterTableHasItsWindow) {
    // The tax types' window cannot add a record: a missing type is only marked.
    EXPECT_EQ(ventana_de_alta("Tipos de Impuestos"), "");
    // Called directly because valida always asks for the column "Razon Social", and this table's
    // name is in "Nombre".
    campo_->setText("9");
    comprueba_codigo(campo_, 3, etiqueta_, "Tipos de Impuestos", "Nombre", true);
    EXPECT_EQ(etiqueta_->text(), marca_no_existe());
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(ventana_de_alta("Formas de Pago"), "frmFormasPago");
    EXPECT_EQ(ventana_de_alta("Tipos de Trabajos"), "frmTiposTrabajos");
    // The table name is matched with its letter case, so "clientes" finds no window although
    // "Clientes" has one.
    EXPECT_EQ(ventana_de_alta("clientes"), "");
}

#include "test_comprueba_codigo.moc"
