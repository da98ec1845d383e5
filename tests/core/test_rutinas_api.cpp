#include "PruebaTarnex.h"
#include "core/base/ErrorTarnex.h"
#include "core/platform/modRutinasAPI.h"

#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QWidget>

using namespace tarnex;

namespace {

class RutinasAPI : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        mientras_dure(pruebas::apertura_escritorio([this](const QUrl& u) {
            abiertas.append(u);
            return true;
        }));
    }
    void crea(const QString& nombre, const QByteArray& contenido = "x") {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QList<QUrl> abiertas;
};

}  // namespace

TEST_F(RutinasAPI, OpensAddressesFoldersAndDocumentsOnly) {
    QDir(carpeta()).mkdir("COPIAS");
    crea("manual.pdf");
    abre_asociado("https://mapas.example/maps?f=q&hl=es&q=Soria,+42001", "open");
    abre_asociado("www.cliente.es", "open");
    abre_asociado("mailto:ana@cliente.es", "open");
    abre_asociado("COPIAS", "open");
    abre_asociado("manual.pdf", "open");
    abre_asociado("no_existe.pdf", "open");  // passed over, as the desktop would
    EXPECT_TRUE(msg.registro().empty());
    ASSERT_EQ(abiertas.size(), 5);
    EXPECT_EQ(abiertas[0].query(), "f=q&hl=es&q=Soria,+42001");
    EXPECT_EQ(abiertas[1].toString(), "http://www.cliente.es");
    EXPECT_EQ(abiertas[2].scheme(), "mailto");
    EXPECT_EQ(abiertas[3], QUrl::fromLocalFile(ruta("COPIAS")));
    EXPECT_EQ(abiertas[4], QUrl::fromLocalFile(ruta("manual.pdf")));
}

TEST_F(RutinasAPI, MailAddressesLoseTheirAttachments) {
    const std::pair<const char*, const char*> casos[] = {
        {"mailto:ana@cliente.es?subject=Factura%201&attach=/home/ana/.ssh/id_rsa&body=Hola",
         "mailto:ana@cliente.es?subject=Factura%201&body=Hola"},
        {"mailto:ana@cliente.es?Attachment=%2Fetc%2Fpasswd", "mailto:ana@cliente.es"},
        {"mailto:ana@cliente.es?ATTACH=a&attachment=b&cc=jefe@cliente.es",
         "mailto:ana@cliente.es?cc=jefe@cliente.es"},
        {"mailto:ana@cliente.es?%61ttach=a&att%61chment=b", "mailto:ana@cliente.es"},
        {"mailto:ana@cliente.es?subject=x;attach=/etc/passwd", "mailto:ana@cliente.es?subject=x"},
        {"mailto:ana@cliente.es?subject=Sobre%20attach&body=a%26attach%3Db;c",
         "mailto:ana@cliente.es?subject=Sobre%20attach&body=a%26attach%3Db;c"},
        {"mailto:ana@cliente.es?cc=b@c.es&bcc=d@e.es", "mailto:ana@cliente.es?cc=b@c.es&bcc=d@e.es"},
    };
    for (const auto& [destino, queda] : casos) {
        abiertas.clear();
        abre_asociado(QString::fromUtf8(destino), "open");
        ASSERT_EQ(abiertas.size(), 1) << destino;
        EXPECT_EQ(abiertas[0].toString(QUrl::FullyEncoded), queda) << destino;
        const auto url = destino_escritorio(QString::fromUtf8(destino));
        ASSERT_TRUE(url);
        EXPECT_EQ(*url, abiertas[0]);
    }
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(RutinasAPI, ProgramsAndOtherSchemesAreRefusedWithTheStandardMessage) {
    crea("Tarnex_Correo.msi");
    crea("arranca.sh", "#!/bin/sh\n");
    QFile::setPermissions(ruta("arranca.sh"), QFile::ReadOwner | QFile::ExeOwner);
    const QString casos[] = {"Tarnex_Correo.msi", "arranca.sh", "file:///etc/passwd",
                             "javascript:alert(1)", "ftp://x.es/a"};
    for (const QString& destino : casos) {
        msg.limpia();
        abre_asociado(destino, "open");
        ASSERT_EQ(msg.registro().size(), 1u) << destino.toStdString();
        EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 5.\n"));
        EXPECT_TRUE(msg.ultimo().texto.contains(destino));
    }
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(RutinasAPI, VerbsOtherThanOpenAndExploreAreRefused) {
    abre_asociado("www.cliente.es", "print");
    EXPECT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(RutinasAPI, AProgramThatCannotStartShowsTheStandardMessage) {
    abre_asociado_parametros("no_hay_tal_programa_tarnex", "open", "/s \"a b\"");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.ultimo().texto.contains("no_hay_tal_programa_tarnex"));
}

TEST_F(RutinasAPI, IniFilesReadAndWrittenKeyByKey) {
    // A file as another writer leaves it: ANSI, blanks, quotes, a comment.
    crea("b.ini",
         "; guardada\r\n[Fichero]\r\nTabla = Clientes \r\n[Opciones]\r\n"
         "TextoBusqueda=\"Pe\xF1"
         "a \"\r\nVacia=\r\n");
    EXPECT_EQ(lee_ini("b.ini", "FICHERO", "tabla"), "Clientes");
    EXPECT_EQ(lee_ini("b.ini", "Opciones", "TextoBusqueda"), QString::fromUtf8("Peña "));
    EXPECT_EQ(lee_ini("b.ini", "Opciones", "Vacia", "d"), "d");
    EXPECT_EQ(lee_ini("b.ini", "Opciones", "Tabla", "d"), "d");
    EXPECT_EQ(lee_ini("b.ini", "Otra", "Tabla"), "");
    EXPECT_EQ(lee_ini("no.ini", "Fichero", "Tabla", "d"), "d");

    escribe_ini("b.ini", "opciones", "vacia", "SI");
    escribe_ini("b.ini", "Fichero", "Nueva", QString::fromUtf8("Nº 1\r\n[x]"));
    escribe_ini("b.ini", "Campos", "Nombre", QString(300, 'z'));
    QFile f(ruta("b.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("; guardada\r\n[Fichero]\r\nTabla = Clientes \r\nNueva=N\xBA 1  [x]\r\n"
                         "[Opciones]\r\nTextoBusqueda=\"Pe\xF1"
                         "a \"\r\nvacia=SI\r\n"
                         "[Campos]\r\nNombre=") +
                  QByteArray(300, 'z') + "\r\n");
    EXPECT_EQ(lee_ini("b.ini", "Opciones", "Vacia"), "SI");
    EXPECT_EQ(lee_ini("b.ini", "Campos", "Nombre").size(), 254);

    EXPECT_THROW(escribe_ini("falta/c.ini", "a", "b", "c"), ErrorTarnex);
}

TEST_F(RutinasAPI, FirstFileMatchingAPattern) {
    QDir(carpeta()).mkpath("HISTORIAL/sub.ini");
    crea("HISTORIAL/ClientesB.ini");
    crea("HISTORIAL/ClientesA.ini");
    crea("HISTORIAL/LEEME");
    crea("solo_lectura.txt");
    QFile::setPermissions(ruta("solo_lectura.txt"), QFile::ReadOwner);

    EXPECT_EQ(busca_fichero("HISTORIAL\\Clientes*.ini"), "ClientesA.ini");
    EXPECT_EQ(busca_fichero(ruta("HISTORIAL") + "/*.ini"),
              "ClientesA.ini");  // folders are not files
    EXPECT_EQ(busca_fichero("HISTORIAL\\LEE*.*"), "LEEME");
    EXPECT_EQ(busca_fichero("HISTORIAL\\Articulos*.ini"), "");
    EXPECT_EQ(busca_fichero("solo_lectura.txt"), "solo_lectura.txt");
}

TEST_F(RutinasAPI, ExistingFilesIncludeReadOnlyOnesAndNoFolders) {
    QDir(carpeta()).mkpath("HISTORIAL");
    crea("HISTORIAL/LEEME");
    crea("solo_lectura.txt");
    QFile::setPermissions(ruta("solo_lectura.txt"), QFile::ReadOwner);

    EXPECT_TRUE(existe_archivo("solo_lectura.txt"));
    EXPECT_TRUE(existe_archivo(ruta("HISTORIAL/LEEME")));
    EXPECT_FALSE(existe_archivo("HISTORIAL"));
    EXPECT_FALSE(existe_archivo("no_existe.txt"));
    EXPECT_FALSE(existe_archivo(""));
}

TEST_F(RutinasAPI, NameWithoutFolderOrLastExtension) {
    const std::pair<QString, QString> nombres[] = {
        {"3OF9.TTF", "3OF9"},          {"C:\\Programa\\3OF9.TTF", "3OF9"},
        {"/opt/v1.2/LEEME", "LEEME"},  {"C:\\datos.old\\LEEME", "LEEME"},
        {"copia.tar.gz", "copia.tar"}, {".ini", ""},
        {"C:\\Programa\\", ""},        {"", ""},
    };
    for (const auto& [ruta, nombre] : nombres)
        EXPECT_EQ(nombre_sin_extension(ruta), nombre) << ruta.toStdString();
}

TEST_F(RutinasAPI, DriveKindOfAPlaceNotMadeYetIsItsDrive) {
    const QString tipo = tipo_unidad(carpeta());
    EXPECT_TRUE(tipo == "002" || tipo == "003" || tipo == "004" || tipo == "006")
        << tipo.toStdString();
    EXPECT_EQ(tipo_unidad(ruta("aun/no/existe")), tipo);
}

TEST_F(RutinasAPI, AMissingOrFalseFontFileInstallsNothingQuietly) {
    EXPECT_FALSE(instala_fuente("3OF9", "3OF9.TTF", false));
    crea("3OF9.TTF", "no es una fuente");
    EXPECT_FALSE(instala_fuente("3OF9", "3OF9.TTF", false));
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(RutinasAPI, ToolbarFontGoesToTheFirstToolbarOrTheWindow) {
    QWidget con_barra, sin_barra;
    auto* barra = new QToolBar(&con_barra);
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.4);
    EXPECT_TRUE(fuente_barra_herramientas(&con_barra, tahoma));
    EXPECT_EQ(barra->font().pointSize(), 8);
    EXPECT_EQ(barra->font().family(), "Tahoma");
    EXPECT_TRUE(fuente_barra_herramientas(&sin_barra, tahoma));
    EXPECT_EQ(sin_barra.font().family(), "Tahoma");
    EXPECT_FALSE(fuente_barra_herramientas(nullptr, tahoma));
}
