#include "printing/formatos/LogicaFormatos.h"

#include "core/base/ErrorTarnex.h"
#include "core/text/Formato.h"

#include <cmath>

namespace tarnex::formatos {

namespace {

struct CampoCabecera {
    const char* columna;
    int longitud;
    bool medida;
};

constexpr std::array<CampoCabecera, CamposCabecera> Campos = {{
    {"Codigo", 4, false},
    {"Descripcion", 40, false},
    {"Ancho", 17, true},
    {"Alto", 17, true},
    {"Alto Cabecera", 17, true},
    {"Alto Pie", 17, true},
    {"Archivo Imagen", 100, false},
    {"Horizontal Imagen", 6, true},
    {"Vertical Imagen", 6, true},
    {"Archivo Imagen 2", 100, false},
    {"Horizontal Imagen 2", 6, true},
    {"Vertical Imagen 2", 6, true},
    {"Archivo Imagen 3", 100, false},
    {"Horizontal Imagen 3", 6, true},
    {"Vertical Imagen 3", 6, true},
    {"TextoObserva", 15, false},
    {"", 0, false},
    {"urlQrSize", 3, false},
    {"urlQrmargen", 5, false},
    {"urlQrCorte", 2, false},
}};

constexpr std::array<const char*, Opciones> ColumnasOpcion = {
    "urlQr", "IncluirObser", "Pagina Predeterminada", "Impresion Horizontal", "Ordenar Articulos",
    "Detalle Compuesto", "Detalle", "Sin Cabecera", "Cabecera Solo Pagina 1"};

// What the outputs use of `TextoObserva`, and the widths of the item texts.
constexpr int LargoTextoObserva = 20;
constexpr int LargoCampo = 25, LargoTexto = 255, LargoAlineacion = 10, LargoFuente = 25;

bool columna_numerica(Col c) {
    return c == Col::Horizontal || c == Col::Vertical || c == Col::FinHorizontal ||
           c == Col::FinVertical;
}

}  // namespace

QString columna_campo(int indice) {
    if (indice < 0 || indice >= CamposCabecera) return {};
    return QString::fromUtf8(Campos[static_cast<std::size_t>(indice)].columna);
}

int longitud_campo(int indice) {
    if (indice < 0 || indice >= CamposCabecera) return 0;
    return Campos[static_cast<std::size_t>(indice)].longitud;
}

bool campo_medida(int indice) {
    return indice >= 0 && indice < CamposCabecera && Campos[static_cast<std::size_t>(indice)].medida;
}

QString columna_opcion(Opcion o) {
    return QString::fromUtf8(ColumnasOpcion[static_cast<std::size_t>(o)]);
}

QString texto_valor(const QVariant& v) {
    return formatea(v, std::nullopt, 0, true);
}

QString texto_medida(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return texto_valor(a_simple(texto));
}

QString texto_celda_numero(const QString& texto) {
    return texto_valor(a_simple(texto));
}

PantallaFormato pantalla_de_formato(const FormatoDocumento& f) {
    PantallaFormato p;
    for (int i = 0; i < CamposCabecera; ++i) {
        const QString col = columna_campo(i);
        if (col.isEmpty()) continue;
        p.campo(i) = texto_valor(f.valor(col)).left(longitud_campo(i));
    }
    // QR settings saved before their columns existed.
    const auto qr = [&](int i, const char* defecto) {
        if (f.valor(columna_campo(i)).isNull()) p.campo(i) = QString::fromLatin1(defecto);
    };
    qr(19, "35");
    qr(17, "100");
    qr(18, "2");
    p.fichero = f.fichero();

    const TipoDocumento* tipo = tipo_documento(p.fichero);
    const bool factura = tipo && tipo->opciones_factura;
    for (int o = 0; o < Opciones; ++o) {
        const auto op = static_cast<Opcion>(o);
        Casilla& c = p.opcion(op);
        c.valor = f.si(columna_opcion(op)) ? 1 : 0;
        if (op == Opcion::Detalle || op == Opcion::Cabecera || op == Opcion::ObsAlb)
            c.activa = factura;
        if ((op == Opcion::Detalle || op == Opcion::Cabecera) && !factura) c.valor = 0;
    }

    for (Banda b : Bandas) {
        auto& filas = p.banda(b);
        for (const ElementoFormato& e : f.banda(b)) {
            FilaBanda fila;
            for (int c = 0; c < ColumnasElemento; ++c)
                fila[static_cast<std::size_t>(c)] = texto_valor(e.valores[static_cast<std::size_t>(c)]);
            QString& color = fila[static_cast<std::size_t>(Col::Color)];
            if (color.isEmpty()) color = nombres_colores().first();
            filas.push_back(fila);
        }
        if (filas.empty()) filas.push_back(FilaBanda{});
    }
    return p;
}

ErrorCeldaFormato::ErrorCeldaFormato(Banda b, int f, Col c)
    : std::runtime_error("valor de celda no válido"), banda(b), fila(f), columna(c) {}

QString ErrorCeldaFormato::mensaje() const {
    return QStringLiteral("El valor de la columna %1 de la fila %2 de la banda %3 no es válido: "
                          "debe ser un número entero de 0 a 255.")
        .arg(columnas_elemento()[static_cast<int>(columna)])
        .arg(fila)
        .arg(nombre_banda(banda));
}

FormatoDocumento formato_de_pantalla(const PantallaFormato& p) {
    FormatoDocumento f;
    QVariantMap& r = f.fila;
    r.insert(QStringLiteral("Codigo"), a_largo(p.campo(0)));
    r.insert(QStringLiteral("Descripcion"), p.campo(1).left(longitud_campo(1)));
    r.insert(QStringLiteral("Fichero"), p.fichero);
    for (int i = 2; i <= 14; ++i) {
        if (campo_medida(i))
            r.insert(columna_campo(i), a_simple(p.campo(i)));
        else
            r.insert(columna_campo(i), p.campo(i).left(longitud_campo(i)));
    }
    r.insert(QStringLiteral("TextoObserva"), p.campo(15).left(LargoTextoObserva));
    r.insert(QStringLiteral("urlQrCorte"),
             static_cast<int>(std::clamp(redondea(a_simple(p.campo(19)), 0), -32768.0, 32767.0)));
    r.insert(QStringLiteral("urlQrSize"), a_simple(p.campo(17)));
    r.insert(QStringLiteral("urlQrmargen"), a_simple(p.campo(18)));
    for (int o = 0; o < Opciones; ++o) {
        const auto op = static_cast<Opcion>(o);
        const Casilla& c = p.opcion(op);
        bool si = c.valor == 1;
        if (op == Opcion::Detalle || op == Opcion::Cabecera) si = si && c.activa;
        r.insert(columna_opcion(op), si);
    }

    for (Banda b : Bandas) {
        const auto& filas = p.banda(b);
        for (std::size_t i = 0; i < filas.size(); ++i) {
            const FilaBanda& fila = filas[i];
            const auto t = [&fila](Col c) -> const QString& {
                return fila[static_cast<std::size_t>(c)];
            };
            if (t(Col::Campo).isEmpty()) continue;
            ElementoFormato e;
            e.Linea = static_cast<qint16>(i + 1);
            e.fija(Col::Campo, t(Col::Campo).left(LargoCampo));
            e.fija(Col::Texto, t(Col::Texto).left(LargoTexto));
            e.fija(Col::Alineacion, t(Col::Alineacion).left(LargoAlineacion));
            e.fija(Col::Fuente, t(Col::Fuente).left(LargoFuente));
            try {
                e.fija(Col::Tamano, static_cast<int>(a_byte(t(Col::Tamano))));
            } catch (const ErrorTarnex&) {
                throw ErrorCeldaFormato(b, static_cast<int>(i + 1), Col::Tamano);
            }
            for (Col c : {Col::Negrita, Col::Cursiva, Col::Subrayado})
                e.fija(c, t(c) == QStringLiteral("Si"));
            for (int c = 0; c < ColumnasElemento; ++c)
                if (columna_numerica(static_cast<Col>(c)))
                    e.fija(static_cast<Col>(c), a_simple(t(static_cast<Col>(c))));
            e.fija(Col::Color, t(Col::Color));
            f.banda(b).push_back(std::move(e));
        }
    }
    return f;
}

}  // namespace tarnex::formatos
