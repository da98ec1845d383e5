#include "LecturaFallida.h"
#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "users/GestionUsuarios.h"
#include "users/GuardaEmpresa.h"
#include "users/NuevaEmpresa.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QWidget>

namespace tarnex::pruebas {
namespace {

class Empresas : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        estado().UsuarioActual = "Ana";
    }
    ValoresEmpresa valores(const QString& codigo, const QString& nombre) {
        return {{0, codigo}, {1, nombre}, {2, "Razón"}, {28, "2026"}, {4, "8001"}, {13, "B1"}};
    }
    QVariant uno(const QString& fichero, const QString& sql) {
        auto bd = BaseDatos::abre(fichero, true);
        return bd->valor_consulta(sql);
    }
    QStringList restos() const {
        return QDir(carpeta()).entryList({"*.nuevo*", "*.tmp*"}, QDir::Files) +
               QDir(carpeta() + "/tmp").entryList({"nueva-*"}, QDir::Files);
    }
};

TEST_F(Empresas, NewCompanyFromTheTemplateTakesTheTypedFieldsAndRefusesAnExistingCode) {
    copia_modelo();
    ASSERT_TRUE(crea_empresa_desde_modelo(valores("3", "Nueva"), "Crear Nueva Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 3 - Nueva creada correctamente.");
    EXPECT_EQ(uno("03.MDB", "SELECT Codigo FROM [Datos Empresa]").toInt(), 3);
    EXPECT_EQ(uno("03.MDB", "SELECT [Codigo Postal] FROM [Datos Empresa]").toInt(), 8001);
    EXPECT_EQ(uno("03.MDB", "SELECT [Razon Social] FROM [Datos Empresa]").toString(), "Razón");
    EXPECT_EQ(uno("03.MDB", "SELECT COUNT(*) FROM Actualizaciones").toInt(),
              uno("MODELO.MDB", "SELECT COUNT(*) FROM Actualizaciones").toInt());

    int foco = -1;
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("03", "Otra"), "Crear Nueva Empresa", &foco));
    EXPECT_EQ(msg.ultimo().texto, "Este código ya existe.");
    EXPECT_EQ(foco, 0);
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("", "Otra"), "Crear Nueva Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Código:. Campo a rellenar obligatorio.");
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("..", "Otra"), "Crear Nueva Empresa"));
    EXPECT_FALSE(QFile::exists(ruta("...MDB")));
}

TEST_F(Empresas, AFailureAfterTheCopyLeavesNoCompanyAndNoTemporaryFile) {
    copia_modelo();
    BaseDatos::abre("MODELO.MDB")->Execute("DELETE FROM [Datos Empresa]");
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("3", "Nueva"), "Crear Nueva Empresa"));
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3021"));
    EXPECT_FALSE(QFile::exists(ruta("03.MDB")));
    EXPECT_TRUE(restos().isEmpty());
}

TEST_F(Empresas, SavingWithoutC13IsRefused) {
    usuario("Bea", {"C11"});
    estado().UsuarioActual = "Bea";
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    EXPECT_EQ(guarda_empresa(false, true, valores("1", "Cambio"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Rechazado);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual Bea no tiene acceso a esta opción.");
    EXPECT_EQ(uno("01.MDB", "SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
}

TEST_F(Empresas, ACopyKeepsUninvoicedNotesAndUnpaidDuesRenumberedAndRestarts) {
    empresa("01.MDB", 1, "Uno", 2026, digest("pw"));
    {
        auto bd = BaseDatos::abre("01.MDB");
        bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Facturado) VALUES (1, 1), (2, 0)");
        bd->Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea) VALUES (1, 1), (2, 1), (2, 2)");
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado) VALUES "
                    "(3, 'Pagado'), (5, 'Pendiente'), (9, 'Pendiente'), (12, 'Pendiente')");
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (1)");
        bd->Execute("INSERT INTO [Gastos] ([Numero Gasto]) VALUES (1)");
    }
    const QByteArray antes = [&] { QFile f(ruta("01.MDB")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    abre("01.MDB");
    QWidget principal;
    principal.setProperty("SalirRegistro", false);
    estado().FormularioPrincipal = &principal;
    int reinicios = 0;
    fija_nueva_instancia([&] { ++reinicios; });

    msg.responde(Respuesta::Si);   // keep what is pending
    EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Creada);
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 7 - Copia creada correctamente.");
    reinicia_tras_nueva_empresa();
    EXPECT_EQ(reinicios, 1);
    EXPECT_TRUE(principal.property("SalirRegistro").toBool());
    fija_nueva_instancia({});
    estado().FormularioPrincipal = nullptr;

    EXPECT_EQ(uno("07.MDB", "SELECT group_concat(Numero) FROM (SELECT Numero FROM [Recibos de Clientes] ORDER BY Numero)").toString(), "1,2,3");
    EXPECT_EQ(uno("07.MDB", "SELECT group_concat(Numero) FROM [Cabecera Albaranes de Venta]").toString(), "2");
    EXPECT_EQ(uno("07.MDB", "SELECT COUNT(*) FROM [Lineas Albaranes de Venta]").toInt(), 2);
    for (const QString& t : tablas_vaciadas_en_copia()) {
        auto bd = BaseDatos::abre("07.MDB", true);
        if (bd->existe_tabla(t))
            EXPECT_EQ(bd->valor_consulta(QString("SELECT COUNT(*) FROM [%1]").arg(t)).toInt(), 0) << t.toStdString();
    }
    EXPECT_EQ(uno("07.MDB", "SELECT Codigo FROM [Datos Empresa]").toInt(), 7);
    EXPECT_EQ(uno("07.MDB", "SELECT [Contraseña] FROM [Datos Empresa]").toString(),
              uno("01.MDB", "SELECT [Contraseña] FROM [Datos Empresa]").toString());
    const QByteArray despues = [&] { QFile f(ruta("01.MDB")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_EQ(antes, despues);
    EXPECT_TRUE(restos().isEmpty());
}

TEST_F(Empresas, AFailingStatementLeavesNoFileAndTheOpenCompanyWorksOn) {
    empresa("01.MDB", 1, "Uno");
    BaseDatos::abre("01.MDB")->borra_tabla("Lineas Albaranes de Compra");
    abre("01.MDB");
    msg.responde(Respuesta::Si);
    EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Fallo);
    EXPECT_EQ(msg.ultimo().texto,
              "Ha ocurrido algún error al crear la empresa. Por favor, cierre el porgrama y vuelva a "
              "abrirlo y a reintentar la operación.");
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    EXPECT_TRUE(restos().isEmpty());
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
}

// A new company on a full disk, or in a program folder that takes no new file: nothing is made,
// the open company stays as it was, and the message says what happened where.
TEST_F(Empresas, ANewCompanyThatCannotBeWrittenSaysWhy) {
    const struct {
        EscrituraFallida::Fallo fallo;
        const char* dicho;
    } casos[] = {
        {EscrituraFallida::Fallo::DiscoLleno, "Ha ocurrido algún error al crear la empresa: el disco de la carpeta «%1» está lleno."},
        {EscrituraFallida::Fallo::CarpetaSoloLectura,
         "Ha ocurrido algún error al crear la empresa: no se puede escribir en la carpeta «%1»."},
    };
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    const QString sitio = QDir::toNativeSeparators(QDir::cleanPath(carpeta()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dicho);
        estado().BaseDatosEmpresa.reset();
        {
            // The company opened again under the failing disk.
            EscrituraFallida disco(carpeta(), c.fallo);
            msg.responde(Respuesta::Si);
            EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
                      ResultadoGuardaEmpresa::Fallo);
            EXPECT_GT(disco.fallos(), 0);
            estado().BaseDatosEmpresa.reset();
        }
        const QString dicho = msg.ultimo().texto;
        EXPECT_TRUE(dicho.startsWith(QString::fromUtf8(c.dicho).arg(sitio))) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("No se ha creado la empresa nueva y la empresa abierta sigue como estaba."))
            << dicho.toStdString();
        EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
        EXPECT_TRUE(restos().isEmpty()) << restos().join(" ").toStdString();
        EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
    }
}

class Usuarios : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Supervisor", todos(), digest("sup"));
        estado().UsuarioActual = "Supervisor";
    }
    FichaUsuario ficha(const QString& codigo) {
        FichaUsuario f;
        f.usuario = codigo;
        f.nombre = "Nombre " + codigo;
        return f;
    }
};

TEST_F(Usuarios, TheEleventhUserIsRefusedBySaveAndByDuplicate) {
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(guarda_usuario(ficha(QString("U%1").arg(i)), true, QString(), QString(), "Usuarios"));
    EXPECT_FALSE(guarda_usuario(ficha("U10"), true, QString(), QString(), "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "No se pueden añadir más de 10 usuarios.");
    msg.responde_texto(QString("U11"));
    EXPECT_EQ(duplica_usuario(ficha("U1"), "U1", false, std::nullopt, std::nullopt, "Usuarios"), "");
    EXPECT_EQ(msg.ultimo().texto, "No se pueden añadir más de 10 usuarios.");
    EXPECT_EQ(cuenta_usuarios(), 10);
}

TEST_F(Usuarios, SupervisorInAnyCaseIsTheSameUserAndCannotBeDeleted) {
    EXPECT_FALSE(guarda_usuario(ficha("supervisor"), true, QString(), QString(), "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "Este usuario ya existe.");
    EXPECT_FALSE(elimina_usuario("supervisor", "x", "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar el usuario con este código.");
}

TEST_F(Usuarios, DuplicateCutsTheCodeLogsItAndGrantsOnlyRightsTheGiverHolds) {
    usuario("Jefe", {"C161", "C162", "C11"});
    estado().UsuarioActual = "Jefe";
    FichaUsuario f = ficha("Jefe");
    f.derechos["C11"] = true;
    f.derechos["C24"] = true;   // not the giver's to give
    msg.responde_texto(QString("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    const QString nuevo = duplica_usuario(f, "Jefe", false, std::nullopt, std::nullopt, "Usuarios");
    ASSERT_EQ(nuevo, "ABCDEFGHIJKLMNOPQRST");
    const auto leida = lee_ficha_usuario(nuevo);
    ASSERT_TRUE(leida);
    EXPECT_TRUE(leida->derechos["C11"]);
    EXPECT_FALSE(leida->derechos["C24"]);
    QFile log(ruta("LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).trimmed().endsWith("DUPLICADO usuario  ABCDEFGHIJKLMNOPQRST"));
    // A user holding a right the current user lacks is out of reach.
    EXPECT_FALSE(elimina_usuario("Supervisor", "Supervisor", "Usuarios"));
    EXPECT_FALSE(guarda_usuario(ficha("Supervisor"), false, std::nullopt, std::nullopt, "Usuarios"));
}

TEST_F(Usuarios, AnUntouchedPasswordBoxKeepsThePassword) {
    FichaUsuario f = ficha("Supervisor");
    f.derechos = lee_ficha_usuario("Supervisor")->derechos;
    f.nombre = "Otro nombre";
    ASSERT_TRUE(guarda_usuario(f, false, std::nullopt, std::nullopt, "Usuarios"));
    auto bd = BaseDatos::abre("USUARIOS.MDB", true);
    const QString c = bd->valor_consulta("SELECT [Contraseña] FROM Usuarios").toString();
    bd->Close();
    msg.responde_texto(QString("sup"));
    EXPECT_EQ(lee_ficha_usuario("Supervisor")->nombre, "Otro nombre");
    EXPECT_TRUE(lee_ficha_usuario("Supervisor")->tiene_contrasena);
    EXPECT_FALSE(c.isEmpty());
    EXPECT_FALSE(c == "sup");
}

}  // namespace
}  // namespace tarnex::pruebas
