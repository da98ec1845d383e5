// Writes the scripts of the files the program writes for itself on an empty folder, that the
// program carries ("ACT3213.sql", "ACT340.sql", "MODELO.sql"): the update databases with the
// default formats that the print area registers, then the template company by the base tables
// and the chain, importing those formats, each written out as SQL. Everything is written twice,
// on two days and in two folders: a value that differs between them must be one the script
// computes when it runs (today's date, its year in two digits), or the tool fails naming it, so
// that nothing of the day or of the machine is frozen into a script.
//
// Usage: genera_plantillas <folder>   (a script whose text is the same is left untouched)

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/NumerosFicheros.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "schema/ComprobacionCampos.h"
#include "schema/GuionPlantilla.h"
#include "schema/PasosActualizacion.h"
#include "schema/PlantillaEmpresa.h"
#include "printing/FormatosPredeterminados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace tarnex;

namespace {

// Any message is a failure of the tool; wait texts are let pass.
class Mensajes : public InterfazMensajes {
public:
    QStringList textos;
    Respuesta mensaje(const QString& texto, Botones, Icono, const QString&) override {
        textos << texto;
        return Respuesta::Cancelar;
    }
    std::optional<QString> pide_texto(const QString& pregunta, const QString&, const QString&, bool) override {
        textos << pregunta;
        return std::nullopt;
    }
    std::optional<QString> pide_serie_numero(const QString& pregunta, const QString&, const QString&,
                                             const QString&) override {
        textos << pregunta;
        return std::nullopt;
    }
    void muestra_espera(const QString&) override {}
    void oculta_espera() override {}
    void puntero(Puntero) override {}
};

[[noreturn]] void falla(const QString& texto) {
    std::fprintf(stderr, "genera_plantillas: %s\n", qPrintable(texto));
    std::exit(1);
}

const char* const Ficheros[] = {FicheroAct3213, FicheroAct340, FicheroModelo};

std::vector<std::vector<SentenciaGuion>> escribe_el(const QDate& dia, Mensajes& mensajes) {
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) falla(QStringLiteral("no temporary folder"));
    qputenv("TARNEX_HOME", carpeta.path().toUtf8());
    fija_carpeta_configuracion(carpeta.filePath(QStringLiteral("configuracion")));
    estado().CarpetaPrograma = carpeta.path();
    fija_reloj(QDateTime(dia, QTime(10, 11, 12)));
    escribe_plantillas_si_faltan();
    if (!mensajes.textos.isEmpty())
        falla(QStringLiteral("the files were not written: ") + mensajes.textos.join(QStringLiteral(" / ")));
    std::vector<std::vector<SentenciaGuion>> r;
    for (const char* f : Ficheros) {
        if (version_fichero(QString::fromLatin1(f)) != version_plantillas())
            falla(QStringLiteral("%1 was not written").arg(QLatin1String(f)));
        auto bd = BaseDatos::abre(QString::fromLatin1(f), true);
        r.push_back(vuelca_base_datos(*bd));
        bd->Close();
    }
    return r;
}

QString sin_comillas(const QString& literal) {
    if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')) || !literal.endsWith(QLatin1Char('\'')))
        return {};
    return literal.mid(1, literal.size() - 2);
}

// The expression of a value that was `a` on the first day and `b` on the second; empty when it
// is none the script can compute.
QString expresion(const QString& a, const QString& b, const QDate& da, const QDate& db) {
    const QString hoy_a = QLatin1Char('\'') + da.toString(Qt::ISODate) + QLatin1Char('\'');
    const QString hoy_b = QLatin1Char('\'') + db.toString(Qt::ISODate) + QLatin1Char('\'');
    if (a == hoy_a && b == hoy_b) return QStringLiteral(":hoy");
    const QString ta = sin_comillas(a), tb = sin_comillas(b);
    const QString aa = da.toString(QStringLiteral("yy")), ab = db.toString(QStringLiteral("yy"));
    const int p = ta.indexOf(aa);
    if (p < 0 || ta.count(aa) != 1 || tb.size() != ta.size() || tb.mid(p, 2) != ab ||
        ta.left(p) != tb.left(p) || ta.mid(p + 2) != tb.mid(p + 2))
        return {};
    QStringList partes;
    const auto literal = [](QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    if (p > 0) partes << literal(ta.left(p));
    partes << QStringLiteral(":aa");
    if (p + 2 < ta.size()) partes << literal(ta.mid(p + 2));
    return partes.join(QStringLiteral("||"));
}

}  // namespace

// `a` with every value that differs in `b` (the same file on the other day) written as what the
// script computes.
void sustituye(std::vector<SentenciaGuion>& a, const std::vector<SentenciaGuion>& b, const QDate& da,
               const QDate& db) {
    if (a.size() != b.size()) falla(QStringLiteral("a file has other statements on another day"));
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].texto != b[i].texto || a[i].valores.size() != b[i].valores.size())
            falla(QStringLiteral("a file depends on the day or the folder: ") + a[i].texto + QStringLiteral(" / ") + b[i].texto);
        for (int j = 0; j < a[i].valores.size(); ++j) {
            if (a[i].valores[j] == b[i].valores[j]) continue;
            const QString e = expresion(a[i].valores[j], b[i].valores[j], da, db);
            if (e.isEmpty())
                falla(QStringLiteral("a file depends on the day or the folder: %1 value %2: %3 / %4")
                          .arg(a[i].texto).arg(j).arg(a[i].valores[j], b[i].valores[j]));
            a[i].valores[j] = e;
        }
    }
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    if (argc != 2) falla(QStringLiteral("usage: genera_plantillas <folder>"));
    Mensajes mensajes;
    fija_interfaz_mensajes(&mensajes);
    usa_guiones_embebidos(false);
    // What the program registers for these files at start-up: the chain and the default formats.
    registra_esquema();
    formatos::registra_formatos_documentos_predeterminados();
    formatos::registra_fichas_predeterminadas();

    const QDate da(2087, 3, 14), db(2093, 11, 27);
    std::vector<std::vector<SentenciaGuion>> a = escribe_el(da, mensajes);
    const std::vector<std::vector<SentenciaGuion>> b = escribe_el(db, mensajes);
    const QByteArray huella = huella_cadena();
    fija_interfaz_mensajes(nullptr);
    const QDir salida(QString::fromLocal8Bit(argv[1]));
    for (std::size_t k = 0; k < a.size(); ++k) {
        sustituye(a[k], b[k], da, db);
        const QByteArray texto = con_huella(texto_guion(a[k]), huella);
        const QString ruta = salida.filePath(QFileInfo(QString::fromLatin1(Ficheros[k])).completeBaseName() + QStringLiteral(".sql"));
        QFile actual(ruta);
        if (actual.open(QIODevice::ReadOnly) && actual.readAll() == texto) continue;
        actual.close();
        QSaveFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit())
            falla(QStringLiteral("cannot write ") + ruta);
    }
    return 0;
}
