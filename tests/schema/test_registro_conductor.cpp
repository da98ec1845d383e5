/*
 * Checks the register of applied schema steps and the chain that runs them. Registro calls
 * ActualizacionAplicada directly: -1 asks whether a key is recorded, 0 records it. Conductor
 * empties the chain, registers small steps of its own and runs ComprobarEstructuraBaseDatos on old
 * company files, then reads the outcome from the messages, the recorded keys, the fields of
 * Clientes and the bytes of the file. The chain and estado() are shared state, so a test sets them
 * before each run that depends on them.
 */
#include "EsquemaPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"

#include <QFile>
#include <QRandomGenerator>

namespace tarnex::pruebas {
namespace {

class Registro : public PruebaEsquema {
protected:
    void SetUp() override {
        PruebaEsquema::SetUp();
        crea_empresa_antigua();
    }
};

TEST_F(Registro, KeysIgnoreLetterCaseAndAreRecordedOnce) {
    EXPECT_FALSE(ActualizacionAplicada("CamposFace", -1));
    // Recording answers true and a later question finds the key in any letter case; recording it
    // again throws instead of adding a second row.
    EXPECT_TRUE(ActualizacionAplicada("CamposFace", 0));
    EXPECT_TRUE(ActualizacionAplicada("CAMPOSFACE", -1));
    EXPECT_THROW(ActualizacionAplicada("CamposFace", 0), ErrorTarnex);
    EXPECT_THROW(ActualizacionAplicada("camposface", 0), ErrorTarnex);
    EXPECT_EQ(claves(), QStringList({"CamposFace"}));
    auto bd = abre();
    EXPECT_EQ(bd->valor_consulta("SELECT Fecha FROM Actualizaciones").toDate(), QDate(2026, 6, 15));
}

TEST_F(Registro, KeyWiderThanTheColumnIsRefused) {
    // 25 characters are the widest key taken. The one of 26 throws, and the single key left shows
    // that nothing was stored cut short.
    EXPECT_TRUE(ActualizacionAplicada(QString(25, 'k'), 0));
    EXPECT_THROW(ActualizacionAplicada(QString(26, 'k'), 0), ErrorTarnex);
    EXPECT_EQ(claves().size(), 1);
}

TEST_F(Registro, FileWithoutRegisterFailsInsteadOfAnsweringNo) {
    abre()->borra_tabla("Actualizaciones");
    EXPECT_THROW(ActualizacionAplicada("comprueba_campos0", -1), ErrorTarnex);
}

class Conductor : public PruebaEsquema {
protected:
    void SetUp() override {
        PruebaEsquema::SetUp();
        // Comes after the base set-up, so the chain holds only the steps that a test registers.
        vacia_cadena();
        crea_empresa_antigua();
    }

    // A step that adds a field and then, when told, fails.
    static PasoEsquema paso(int numero, const QString& clave, PoliticaError p, bool falla) {
        PasoEsquema s;
        s.numero = numero;
        s.nombre = "paso_" + clave;
        s.clave = clave;
        s.politica = p;
        // Each statement goes through sentencia on its own, which lets a policy skip the failing
        // one and go on: Campo_ shows whether earlier work stays, Tras_ whether later work ran.
        s.trabajo = [clave, falla](ContextoPaso& c) {
            c.sentencia([&] { c.bd().agrega_campo("Clientes", DefCampo("Campo_" + clave, TipoCampo::Largo)); });
            if (falla)
                c.sentencia([&] { throw ErrorTarnex(3211, "La tabla está bloqueada"); });
            c.sentencia([&] { c.bd().agrega_campo("Clientes", DefCampo("Tras_" + clave, TipoCampo::Largo)); });
        };
        return s;
    }
};

// The last two cases share a policy: ContinuarONinguna acts as Continuar while IgnorarErrores is
// set and as Ninguna when it is not. MensajeRegistrar records the key although the step's changes
// are undone.
TEST_F(Conductor, EachErrorPolicyDecidesMessageKeyAndWhetherTheChainGoesOn) {
    struct Caso {
        PoliticaError politica;
        bool ignorar_errores;
        bool mensaje;
        bool clave;
        bool cambios;  // what the step did stays
        bool sigue;
    } casos[] = {
        {PoliticaError::Continuar, true, false, true, true, true},
        {PoliticaError::Mensaje, true, true, false, false, true},
        {PoliticaError::MensajeRegistrar, true, true, true, false, true},
        {PoliticaError::Silenciosa, true, false, false, false, true},
        {PoliticaError::Ninguna, true, false, false, false, false},
        {PoliticaError::ContinuarONinguna, true, false, true, true, true},
        {PoliticaError::ContinuarONinguna, false, false, false, false, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        // A fresh file for each case, 10.MDB to 16.MDB, so no key or field carries over from the
        // case before.
        const QString fichero = QStringLiteral("%1.MDB").arg(10 + n++);
        crea_empresa_antigua({}, fichero);
        estado().IgnorarErrores = c.ignorar_errores;
        vacia_cadena();
        // Registered in reverse on purpose: the steps run by numero, so "fallo" comes first and
        // "siguiente" tells whether the chain went on after it.
        registra_paso(paso(2, "siguiente", PoliticaError::Mensaje, false));
        registra_paso(paso(1, "fallo", c.politica, true));
        msg.limpia();

        ComprobarEstructuraBaseDatos(fichero);

        const QStringList mostrados = msg.textos_mostrados();
        EXPECT_EQ(mostrados.size(), c.mensaje ? 1 : 0);
        if (c.mensaje) {
            EXPECT_EQ(mostrados.value(0), "Se ha producido el error nº 3211.\nLa tabla está bloqueada.");
        }
        EXPECT_EQ(claves(fichero).contains("fallo"), c.clave);
        const QStringList f = campos("Clientes", fichero);
        EXPECT_EQ(f.contains("Campo_fallo"), c.cambios);
        EXPECT_EQ(f.contains("Tras_fallo"), c.cambios);
        EXPECT_EQ(claves(fichero).contains("siguiente"), c.sigue);
    }
}

TEST_F(Conductor, RunsOnlyWhileSomeKeyIsMissingAndEveryMissingStepRuns) {
    int llamadas = 0;
    for (int i = 1; i <= 3; ++i) {
        PasoEsquema s;
        s.numero = i;
        s.nombre = QStringLiteral("p%1").arg(i);
        s.clave = QStringLiteral("clave%1").arg(i);
        s.trabajo = [&](ContextoPaso&) { ++llamadas; };
        registra_paso(s);
    }
    // The last key alone does not stand for the others.
    ActualizacionAplicada("CLAVE3", 0);
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    // Three steps with one key recorded beforehand leave two to run; the second call finds all
    // three keys and runs none.
    EXPECT_EQ(llamadas, 2);
    const QByteArray antes = bytes("01.MDB");
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(llamadas, 2);
    EXPECT_EQ(bytes("01.MDB"), antes);
}

TEST_F(Conductor, FileItCannotReadGetsTheStandardMessageAndKeepsEveryByte) {
    // A pending step gives the chain something to write, so unchanged bytes mean that it stopped
    // before any work.
    registra_paso(paso(1, "uno", PoliticaError::Mensaje, false));
    QByteArray basura(8192, '\0');
    for (char& b : basura) b = static_cast<char>(QRandomGenerator::global()->generate());
    {
        QFile f(ruta("02.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(basura);
    }
    // This one is a database that opens, but it lacks the company table; it is refused with the
    // same error number as the random bytes.
    crea_empresa_antigua([](BaseDatos& bd) { bd.borra_tabla("Datos Empresa"); }, "03.MDB");
    const QByteArray sin_empresa = bytes("03.MDB");

    for (const auto& [fichero, contenido] : {std::pair{QString("02.MDB"), basura},
                                            std::pair{QString("03.MDB"), sin_empresa}}) {
        SCOPED_TRACE(fichero.toStdString());
        msg.limpia();
        EXPECT_FALSE(ComprobarEstructuraBaseDatos(fichero));
        ASSERT_EQ(msg.textos_mostrados().size(), 1);
        EXPECT_TRUE(msg.textos_mostrados().front().startsWith("Se ha producido el error nº 3343."));
        EXPECT_EQ(bytes(fichero), contenido);
    }
}

TEST_F(Conductor, MakesTheRegisterOfAFileThatLacksIt) {
    abre()->borra_tabla("Actualizaciones");
    registra_paso(paso(1, "uno", PoliticaError::Mensaje, false));
    EXPECT_TRUE(ComprobarEstructuraBaseDatos());
    // Asking for a key without the register throws, so the chain has to make the table before it
    // looks up or records "uno".
    EXPECT_EQ(claves(), QStringList({"uno"}));
}

}  // namespace
}  // namespace tarnex::pruebas
