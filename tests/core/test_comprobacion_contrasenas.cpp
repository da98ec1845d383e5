/*
 * Checks the password questions for companies, users and options against real database files and
 * settings, with scripted answers in place of a person. A test first stores a password, then
 * queues the typed text in msg, calls the check, and finally looks at its result, the recorded
 * questions and sometimes the value left in storage. The answer has to be queued before the call,
 * because the question is asked inside it. Accepted passwords are remembered for the whole run, so
 * a test that wants a fresh start calls olvida_claves_aceptadas.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/codec/ClaveSegura.h"
#include "core/services/ComprobacionContrasenas.h"
#include "core/services/ContrasenaOpcion.h"
#include "core/config/Configuracion.h"
#include "core/data/Recordset.h"
#include "core/base/EstadoPrograma.h"

#include <QFile>
#include <functional>

using namespace tarnex;
using pruebas::EmpresaPrueba;
using Tipo = pruebas::MensajesGuionizados::Tipo;

namespace {

class Contrasenas : public pruebas::PruebaTarnex {
protected:
    // The base set-up runs first, so the values given here are the ones that stand. No database is
    // created yet: a test that skips the helpers below meets missing files.
    void SetUp() override {
        PruebaTarnex::SetUp();
        estado().ExtensionBaseDatos = "MDB";
        estado().FicheroEmpresa = "02.MDB";
        estado().FicheroUsuarios = "USUARIOS.MDB";
        estado().ClaveBaseDatos = "clave-instalacion";
    }
    // Writes the file that FicheroEmpresa names. The password is a QVariant so that a null and an
    // empty text can both be stored.
    void empresa_con_clave(const QVariant& clave) {
        auto emp = EmpresaPrueba::normal(2, "ACME");
        emp.datos["Contraseña"] = clave;
        emp.crea(ruta("02.MDB"));
    }
    // Passing an empty QVariant as the second value stores NULL, a user without a password.
    void usuarios(const QList<QPair<QString, QVariant>>& filas) {
        auto bd = pruebas::crea_usuarios();
        for (const auto& [u, c] : filas)
            bd->Execute("INSERT INTO Usuarios (Usuario, [Contraseña]) VALUES (?, ?)", {u, c});
    }
    // Counts text questions only. Comparing it with the size of the whole record shows whether
    // other messages appeared as well.
    int preguntas() const {
        int n = 0;
        for (const auto& r : msg.registro()) n += r.tipo == Tipo::Texto;
        return n;
    }
};

constexpr int Rapidas = 1000;

}  // namespace

TEST_F(Contrasenas, CompanyWithoutPasswordOpensWithoutAQuestion) {
    for (const QVariant& sin : {QVariant(), QVariant(QString(""))}) {
        empresa_con_clave(sin);
        EXPECT_TRUE(comprueba_contrasena_empresa());
        EXPECT_TRUE(msg.registro().empty());
        // The next round creates the same file again, so this one is removed first.
        QFile::remove(ruta("02.MDB"));
    }
}

TEST_F(Contrasenas, CompanyClearTextPasswordMatchesExactly) {
    empresa_con_clave("Abc");
    const struct {
        std::optional<QString> tecleada;
        bool acepta;
    } casos[] = {{"Abc", true}, {"abc", false}, {"Abc ", false}, {"", false}, {std::nullopt, false}};
    // The accepted "Abc" comes first and is stored again as a digest, so the four refusals after
    // it are compared with the digest. Each round still expects its question: an earlier
    // acceptance does not spare the company check from asking.
    for (const auto& c : casos) {
        msg.limpia();
        msg.responde_texto(c.tecleada);
        EXPECT_EQ(comprueba_contrasena_empresa(), c.acepta) << c.tecleada.value_or("<cancel>").toStdString();
        ASSERT_EQ(msg.registro().size(), 1u);   // one question, no message
        const auto& r = msg.registro().back();
        EXPECT_EQ(r.tipo, Tipo::Texto);
        EXPECT_EQ(r.texto, "Introduzca la contraseña para la empresa \n2 - ACME");
        EXPECT_EQ(r.titulo, "Tarnex Gestión");
        EXPECT_TRUE(r.oculto);
        EXPECT_EQ(r.defecto, "");
    }
}

TEST_F(Contrasenas, CompanyDigestAcceptsItsTextAndIsRememberedForTheRun) {
    empresa_con_clave(cifra_clave("Secreta", Rapidas));
    msg.responde_texto("secreta");
    // The refusal has to come before the acceptance, since an accepted password stays remembered
    // and would hide a wrong entry made by the failed attempt.
    EXPECT_FALSE(comprueba_contrasena_empresa());
    EXPECT_FALSE(clave_aceptada(ambito_empresa("02.MDB")));
    msg.responde_texto("Secreta");
    EXPECT_TRUE(comprueba_contrasena_empresa());
    EXPECT_TRUE(clave_aceptada(ambito_empresa("02.MDB")));
}

// Old clear-text company and option passwords become digests once they have been accepted; a
// refused attempt leaves them as they were.
TEST_F(Contrasenas, AnAcceptedClearTextPasswordIsStoredAgainAsADigest) {
    empresa_con_clave("Abc");
    // Opens the database anew at each call, so the value comes from the file and not from
    // something the check holds in memory.
    auto guardada_empresa = [this] {
        auto bd = BaseDatos::abre("02.MDB", true);
        auto rs = bd->OpenRecordset("SELECT [Contraseña] FROM [Datos Empresa]");
        rs->MoveFirst();
        return rs->valor(0).toString();
    };
    // The 3 is the option number passed to comprueba_contrasena_opcion below; the setting and the
    // call have to agree.
    const QString opcion = "Contraseña3";
    SaveSetting("Opciones", opcion, "Xyz");
    auto guardada_opcion = [&] { return GetSetting("Opciones", opcion); };

    const struct {
        const char* que;
        std::function<bool()> comprueba;
        std::function<QString()> guardada;
        QString clave;
    } casos[] = {
        {"empresa", [] { return comprueba_contrasena_empresa(); }, guardada_empresa, "Abc"},
        {"opción", [] { return comprueba_contrasena_opcion(3, "Artículos"); }, guardada_opcion, "Xyz"},
    };
    for (const auto& c : casos) {
        // "abc" and "xyz" differ from the stored texts in case alone, which is enough for a
        // refusal.
        msg.responde_texto(c.clave.toLower());
        EXPECT_FALSE(c.comprueba()) << c.que;
        EXPECT_EQ(c.guardada(), c.clave) << c.que;

        msg.responde_texto(c.clave);
        EXPECT_TRUE(c.comprueba()) << c.que;
        const QString guardada = c.guardada();
        EXPECT_TRUE(es_clave_cifrada(guardada)) << c.que;
        EXPECT_TRUE(clave_coincide(guardada, c.clave)) << c.que;

        // A new run asks again and accepts the same text against the digest.
        olvida_claves_aceptadas();
        msg.limpia();
        msg.responde_texto(c.clave);
        EXPECT_TRUE(c.comprueba()) << c.que;
        EXPECT_EQ(preguntas(), 1) << c.que;
        // The stored text has to be identical after the second acceptance: a value that is already
        // a digest is not written again.
        EXPECT_EQ(c.guardada(), guardada) << c.que;
    }
}

// The company is read before anything is asked, so a missing file ends in one error message,
// number 3024 (file not found), and no question.
TEST_F(Contrasenas, UnreadableCompanyGivesTheStandardMessageAndFalse) {
    EXPECT_FALSE(comprueba_contrasena_empresa());   // no file
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3024."));
    EXPECT_EQ(preguntas(), 0);
}

// A user without a password and an unknown user both pass without a question, but the first is
// accepted and the second refused. Only the result tells them apart.
TEST_F(Contrasenas, UserPasswords) {
    usuarios({{"ANA", cifra_clave("uno", Rapidas)}, {"LUIS", QVariant()}, {"EVA", "Dos"}});
    const struct {
        const char* usuario;
        std::optional<QString> tecleada;   // nullopt: no question expected
        bool acepta;
    } casos[] = {
        {"ANA", "uno", true},   {"ANA", "Uno", false},  {"ANA", "", false},
        {"LUIS", std::nullopt, true},                   // no password
        {"PEPE", std::nullopt, false},                  // no such user
        {"EVA", "Dos", true},   {"EVA", "dos", false},  // old clear text
    };
    for (const auto& c : casos) {
        msg.limpia();
        if (c.tecleada) msg.responde_texto(*c.tecleada);
        EXPECT_EQ(comprueba_contrasena_usuario(c.usuario), c.acepta) << c.usuario;
        EXPECT_EQ(preguntas(), c.tecleada ? 1 : 0) << c.usuario;
        // With both counts equal, a refusal is silent: neither a wrong password nor an unknown
        // user brings up a message.
        EXPECT_EQ(msg.registro().size(), static_cast<std::size_t>(preguntas()));
        if (c.tecleada) {
            EXPECT_EQ(msg.registro().back().texto, QString("Introduzca la contraseña para el usuario ") +
                                              c.usuario + ":");
        }
    }
}

TEST_F(Contrasenas, MissingUsersDatabaseGivesTheStandardMessageAndFalse) {
    EXPECT_FALSE(comprueba_contrasena_usuario("ANA"));
    ASSERT_EQ(msg.registro().size(), 1u);
    // Only the start of the text is compared, so the error number is left open here, unlike for
    // the missing company.
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
}
