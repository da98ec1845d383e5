#include "printing/fichas/FichaHtml.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/text/Formato.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/ContextoImpresion.h"
#include "printing/valores/NombresSalida.h"
#include "printing/valores/RutinasImpresion.h"

#include <QVariant>
#include <cmath>

namespace tarnex::impresion {

namespace {

using formatos::Col;
using formatos::ElementoFormato;

const QString TablaFormatosFichas = QStringLiteral("Formatos Impresion Ficheros");
const QString TablaCamposFichas = QStringLiteral("Campos Impresion Ficheros");
const QString NombrePrueba = QStringLiteral("Formato_Fichero_");
// A page with no height would lay every card over the first.
constexpr double AltoPorOmision = 29.7;

struct Imagen {
    const char* archivo;
    const char* horizontal;
    const char* vertical;
};
constexpr Imagen Imagenes[] = {
    {"Archivo Imagen 1", "Horizontal Imagen 1", "Vertical Imagen 1"},
    {"Archivo Imagen 2", "Horizontal Imagen 2", "Vertical Imagen 2"},
    {"Archivo Imagen 3", "Horizontal Imagen 3", "Vertical Imagen 3"}};

// Right-aligned texts are measured in the fixed font of the paper card, so both place them alike.
std::function<double(const QString&)>& medida() {
    static std::function<double(const QString&)> m;
    return m;
}

double ancho_medida_ficha(const QString& texto) {
    if (medida()) return medida()(texto);
    return ancho_en_fuente(texto, FuenteLienzo{QStringLiteral("Liberation Sans"), 8.25});
}

struct ValorFicha {
    QString texto;
    bool largo = false;
    std::optional<QString> imagen;
};

ValorFicha valor_ficha(const QString&) {
    return {};
}

ElementoFormato elemento_de(const Fila& f) {
    ElementoFormato e;
    e.Linea = static_cast<qint16>(f.valor(QStringLiteral("Linea")).toInt());
    const QStringList& cols = formatos::columnas_elemento();
    for (int i = 0; i < cols.size(); ++i) e.fija(static_cast<Col>(i), f.valor(cols[i]));
    return e;
}

// One page of a run: the state that the items share, new for every call.
class PaginaFicha {
public:
    PaginaFicha(CacheImpresion& cache, const Fila& formato, QVariant clave, bool prueba,
                double desplazamiento)
        : cache_(cache), formato_(formato), clave_(std::move(clave)), prueba_(prueba),
          desplazamiento_(desplazamiento) {}

    void escribe(QStringList& lineas);

private:
    void imagen(QStringList& lineas, const QString& guardada, const QVariant& x,
                const QVariant& y) const;
    void elemento(QStringList& lineas, const ElementoFormato& e);
    // The rule or box of a drawn item; empty for a slanting line or a missing corner.
    static QString forma(const ElementoFormato& e, const QString& campo);

    CacheImpresion& cache_;
    const Fila& formato_;
    QVariant clave_;
    bool prueba_;
    double desplazamiento_;
    int caracteres_linea_ = 70;
};

void PaginaFicha::imagen(QStringList& lineas, const QString& guardada, const QVariant& x,
                         const QVariant& y) const {
    if (carga_imagen(guardada).isNull()) return;
    bloque_imagen(lineas, x.toDouble(), desplazamiento_ + y.toDouble(), ruta_imagen(guardada));
}

QString PaginaFicha::forma(const ElementoFormato& e, const QString& campo) {
    for (Col c : {Col::Horizontal, Col::Vertical, Col::FinHorizontal, Col::FinVertical})
        if (e.valor(c).isNull()) return {};
    const double x = e.numero(Col::Horizontal), y = e.numero(Col::Vertical);
    const double x2 = e.numero(Col::FinHorizontal), y2 = e.numero(Col::FinVertical);
    const QString color = formatea(e.valor(Col::Color));
    if (campo == formatos::Linea) {
        if (y2 == y) return regla_horizontal(cm_a_pixeles(x2 - x), color);
        if (x2 == x) return regla_vertical(cm_a_pixeles(y2 - y), color);
        return {};
    }
    return cuadro(cm_a_pixeles(x2 - x), cm_a_pixeles(y2 - y), campo == formatos::CuadroSombreado,
                  color);
}

void PaginaFicha::elemento(QStringList& lineas, const ElementoFormato& e) {
    const QString campo = e.texto(Col::Campo);
    const EstiloBloque estilo{formatea(e.valor(Col::Fuente)), formatea(e.valor(Col::Tamano)),
                              e.si(Col::Negrita),
                              e.si(Col::Cursiva),
                              e.si(Col::Subrayado),
                              formatea(e.valor(Col::Color)),
                              FormaBloque::Ficha};
    const double x = e.numero(Col::Horizontal);
    const double arriba = e.numero(Col::Vertical) + desplazamiento_;
    if (campo == formatos::Linea || campo == formatos::Cuadro ||
        campo == formatos::CuadroSombreado) {
        // Markup stays where the item starts, whatever its alignment.
        bloque_texto(lineas, estilo, x, arriba, forma(e, campo));
        return;
    }
    const bool derecha = formatos::alineado_derecha(e.texto(Col::Alineacion));
    const auto izquierda = [&](const QString& texto) {
        return derecha && !texto.isEmpty() ? x - 1.1 * ancho_medida_ficha(texto) : x;
    };
    ValorFicha v;
    if (campo == formatos::TextoFijo)
        v.texto = formatea(e.valor(Col::Texto));
    else
        v = valor_ficha(campo);
    if (v.imagen) imagen(lineas, *v.imagen, e.valor(Col::Horizontal), e.valor(Col::Vertical));
    if (v.largo && !prueba_) {
        const QStringList trozos = trozos_texto(v.texto, caracteres_linea_);
        const double paso = alto_fila(e.numero(Col::Tamano));
        for (int n = 0; n < trozos.size(); ++n)
            bloque_texto(lineas, estilo, izquierda(trozos[n]), arriba + paso * n,
                         escapa_html(trozos[n]));
        return;
    }
    bloque_texto(lineas, estilo, izquierda(v.texto), arriba, escapa_html(v.texto));
}

void PaginaFicha::escribe(QStringList& lineas) {
    caracteres_linea_ = limite_linea();
    for (const Imagen& im : Imagenes)
        imagen(lineas, formatea(formato_.valor(QString::fromUtf8(im.archivo))),
               formato_.valor(QString::fromUtf8(im.horizontal)),
               formato_.valor(QString::fromUtf8(im.vertical)));
    const std::vector<Fila> filas = lee_filas(
        cache_.bd(),
        QStringLiteral("SELECT * FROM [") + TablaCamposFichas +
            QStringLiteral("] WHERE [Codigo]=? ORDER BY [Linea]"),
        {formato_.valor(QStringLiteral("Codigo"))});
    for (const Fila& f : filas) {
        try {
            elemento(lineas, elemento_de(f));
        } catch (const std::exception&) {
            // An item that cannot be written is left out; the card goes on.
        }
    }
}

// The format row, or nothing when there is no format of that code.
std::optional<Fila> fila_formato(BaseDatos& bd, qint32 formato) {
    const std::vector<Fila> f =
        lee_filas(bd, QStringLiteral("SELECT * FROM [") + TablaFormatosFichas +
                          QStringLiteral("] WHERE [Codigo]=?"),
                  {formato});
    if (f.empty()) return std::nullopt;
    return f.front();
}

bool escribe_ficha(qint32 formato, const QVariant& inicial, bool prueba, qint32 pagina,
                   const QVariant& clave) {
    try {
        BaseDatos& bd = base_datos_empresa();
        const std::optional<Fila> f = fila_formato(bd, formato);
        if (!f) return false;
        const QString nombre = prueba ? nombre_htm(NombrePrueba, formato)
                                      : nombre_htm(formatea(f->valor(QStringLiteral("Fichero"))),
                                                   inicial);
        double alto = f->valor(QStringLiteral("Alto")).toDouble();
        if (!(alto > 0)) alto = AltoPorOmision;
        QStringList lineas;
        if (pagina == 1) inicio_html(lineas, nombre);
        CacheImpresion cache(bd);
        PaginaFicha(cache, *f, clave, prueba, (pagina - 1) * alto).escribe(lineas);
        fin_html(lineas);
        return escribe_lineas_html(ruta_programa(nombre), lineas, pagina != 1);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool ficha_html(qint32 formato, qint32 codigo_inicial, bool prueba, qint32 pagina, qint32 codigo) {
    return escribe_ficha(formato, codigo_inicial, prueba, pagina,
                         codigo == 0 ? codigo_inicial : codigo);
}

bool ficha_articulo_html(qint32 formato, const QString& codigo_inicial, bool prueba,
                         qint32 pagina, const QString& codigo) {
    return escribe_ficha(formato, codigo_inicial, prueba, pagina,
                         codigo.isEmpty() ? codigo_inicial : codigo);
}

QString ruta_ficha_html(const QString& tabla, const QString& codigo) {
    return ruta_programa(nombre_htm(tabla, codigo));
}

QString ruta_prueba_ficha_html(qint32 formato) {
    return ruta_programa(nombre_htm(NombrePrueba, formato));
}

bool vista_previa_ficha(qint32 formato) {
    if (!ficha_html(formato, 0, true, 1, 0)) return false;
    muestra_navegador(QStringLiteral("Vista Previa"), ruta_prueba_ficha_html(formato));
    return true;
}

void fija_medida_ficha_html(std::function<double(const QString&)> m) {
    medida() = std::move(m);
}

}  // namespace tarnex::impresion
