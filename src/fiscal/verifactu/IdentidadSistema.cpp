#include "fiscal/verifactu/IdentidadSistema.h"

#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/LecturaAcotada.h"
#include "core/data/Recordset.h"
#include "core/services/FicherosEmpresa.h"
#include "fiscal/verifactu/AjustesVerifactu.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <mutex>

#ifndef TARNEX_VERSION
#error "TARNEX_VERSION: the build gives the program's version"
#endif

namespace tarnex {

namespace {

const QString NombreSistema = QStringLiteral("Tarnex Gestión");
const QString IdSistema = QStringLiteral("TG");
const QString Productor = QStringLiteral("Tarnex Software SL");
// The producer's own NIF; an installation may name another (a distributor's build).
const QString NifProductor = QStringLiteral("B12345674");
const QString Domicilio = QStringLiteral("Calle Mayor, 1\n28001 Madrid\nEspaña");
const QString Lugar = QStringLiteral("Madrid");
const QString Fecha = QStringLiteral("1 de enero de 2027");

// The NIF read from a company file, with what the file was like on disk when it was read.
struct NifLeido {
    QDateTime modificado;
    qint64 tamano = -1;
    QString nif;   // empty: no valid NIF, or the file could not be read
};

std::mutex cerrojo_nifs;
std::map<QString, NifLeido>& nifs_leidos() {
    static std::map<QString, NifLeido> m;
    return m;
}

QString nif_de(BaseDatos& bd) {
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT NIF FROM [Datos Empresa] LIMIT 1"));
    if (rs->Eof()) return {};
    QString n = rs->valor(0).toString();
    n = n.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).trimmed().toUpper();
    return nif_correcto(n) ? n : QString();
}

QString nif_de_fichero(const QString& ruta) {
    try {
        auto bd = BaseDatos::abre(ruta, true);
        comprueba_tablas_llanas(*bd, {QStringLiteral("Datos Empresa")});
        LecturaAcotada acotada(*bd);
        return nif_de(*bd);
    } catch (const std::exception&) {
        return {};   // a damaged or foreign file holds no company
    }
}

}  // namespace

bool varios_nif_en_instalacion(BaseDatos& abierta) {
    QSet<QString> nifs;
    const QString propia = QFileInfo(abierta.Name()).absoluteFilePath();
    try {
        if (const QString n = nif_de(abierta); !n.isEmpty()) nifs.insert(n);
    } catch (const std::exception&) {
        // Its record cannot be read: its issue says so by itself.
    }
    const QStringList ficheros = rutas_ficheros_empresa();
    std::lock_guard<std::mutex> g(cerrojo_nifs);
    std::map<QString, NifLeido>& leidos = nifs_leidos();
    std::map<QString, NifLeido> vigentes;
    for (const QString& f : ficheros) {
        const QFileInfo i(f);
        if (i.absoluteFilePath() == propia) continue;
        NifLeido n;
        n.modificado = i.lastModified();
        n.tamano = i.size();
        const auto antes = leidos.find(f);
        if (antes != leidos.end() && antes->second.modificado == n.modificado && antes->second.tamano == n.tamano)
            n.nif = antes->second.nif;
        else
            n.nif = nif_de_fichero(f);
        if (!n.nif.isEmpty()) nifs.insert(n.nif);
        vigentes.emplace(f, std::move(n));
    }
    // A file gone from the folder (deleted, retired) is forgotten; what another program folder's
    // files said stays for that folder.
    const QString carpeta = QFileInfo(propia).absolutePath();
    for (auto it = leidos.begin(); it != leidos.end();)
        it = QFileInfo(it->first).absolutePath() == carpeta && !vigentes.count(it->first) ? leidos.erase(it) : std::next(it);
    for (auto& [f, n] : vigentes) leidos[f] = std::move(n);
    return nifs.size() > 1;
}

IdentidadSistema lee_identidad_sistema() {
    IdentidadSistema i;
    i.nombre_razon_productor = Productor;
    const QString nif = GetSetting(QStringLiteral("Instalación"), QStringLiteral("NIFProductor")).trimmed().toUpper();
    i.nif_productor = nif_correcto(nif) ? nif : NifProductor;
    i.nombre_sistema = NombreSistema.left(30);
    i.id_sistema = IdSistema;
    i.version = QStringLiteral(TARNEX_VERSION);
    // The mode that keeps signed records without sending them is not in this version.
    i.solo_verifactu = true;
    // One installation keeps the books of several companies.
    i.multi_ot = true;
    i.domicilio_productor = Domicilio;
    i.lugar_declaracion = Lugar;
    i.fecha_declaracion = Fecha;
    return i;
}

const IdentidadSistema& identidad_sistema() {
    static IdentidadSistema i;
    static std::once_flag una;
    std::call_once(una, [] { i = lee_identidad_sistema(); });
    return i;
}

QStringList declaracion_responsable(const IdentidadSistema& i) {
    const QString si = QStringLiteral("Sí"), no = QStringLiteral("No");
    QString domicilio = i.domicilio_productor;
    domicilio.replace(QLatin1Char('\n'), QStringLiteral(", "));
    return {
        QStringLiteral("DECLARACIÓN RESPONSABLE DEL SISTEMA INFORMÁTICO DE FACTURACIÓN"),
        QStringLiteral("a) Nombre del sistema informático: %1").arg(i.nombre_sistema),
        QStringLiteral("b) Código identificador del sistema (IdSistemaInformatico): %1").arg(i.id_sistema),
        QStringLiteral("c) Versión: %1").arg(i.version),
        QStringLiteral("d) Componentes y funcionalidades: programa de gestión comercial de escritorio "
                       "(clientes, artículos, documentos de venta y compra, almacén y tesorería) con "
                       "la emisión de facturas, facturas rectificativas y tickets en series "
                       "correlativas; en la modalidad VERI*FACTU genera en la misma operación de "
                       "emisión el registro de facturación de alta o de anulación, lo encadena con "
                       "la huella SHA-256 del registro anterior, lo remite a la AEAT por su servicio "
                       "web con el certificado de la empresa y consulta lo remitido; imprime en cada "
                       "factura el código QR tributario."),
        QStringLiteral("e) Se puede utilizar solo como VERI*FACTU (TipoUsoPosibleSoloVerifactu): %1")
            .arg(i.solo_verifactu ? si : no),
        QStringLiteral("f) Permite llevar varios obligados tributarios (TipoUsoPosibleMultiOT): %1")
            .arg(i.multi_ot ? si : no),
        QStringLiteral("g) Tipos de firma: en la modalidad VERI*FACTU los registros no llevan firma "
                       "propia; su remisión se autentica con el certificado electrónico "
                       "cualificado de la empresa o de su representante (TLS con certificado de "
                       "cliente)."),
        QStringLiteral("h) Productor: %1, NIF %2").arg(i.nombre_razon_productor, i.nif_productor),
        QStringLiteral("i) Dirección postal de contacto: %1").arg(domicilio),
        QStringLiteral("j) %1, como productor del sistema informático %2 en su versión %3, declara "
                       "bajo su responsabilidad que este sistema cumple lo dispuesto en el artículo "
                       "29.2.j) de la Ley 58/2003, de 17 de diciembre, General Tributaria, en el "
                       "Reglamento aprobado por el Real Decreto 1007/2023, de 5 de diciembre, y en "
                       "la Orden HAC/1177/2024, de 17 de octubre, y en sus normas de desarrollo.")
            .arg(i.nombre_razon_productor, i.nombre_sistema, i.version),
        QStringLiteral("k) En %1, a %2.").arg(i.lugar_declaracion, i.fecha_declaracion),
    };
}

}  // namespace tarnex
