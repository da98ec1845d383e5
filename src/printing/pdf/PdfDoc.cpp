/*
 * Turns drawing calls in millimetres into a PDF or into a list of recorded operations. PdfDoc
 * keeps the shared state: position, font, colours, page count and the pending polyline. Its public
 * calls check their input, open a first page if there is none, and pass on to hooks such as celda,
 * trazo, imagen and guarda. PdfDocQt implements them with a QPainter over a memory buffer that
 * reaches the disk only on saving; PdfDocGrabacion stores each call with a copy of the state, to
 * be searched afterwards.
 */
#include "printing/pdf/PdfDoc.h"

#include "printing/cabecera/CabeceraDocumento.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tarnex::impresion {

namespace {

// Device units per inch of the written PDF.
constexpr int Resolucion = 720;
// Lines and frames are 0.2 mm wide.
constexpr double GrosorLinea = 0.2;

}  // namespace

// Liberation fonts have the same character widths as Arial, Times New Roman and Courier New, so
// text in those keeps its measure. The prefix "arial " also takes in "Arial Narrow". An empty name
// gives the sans family, and an unlisted one comes back unchanged.
QString familia_pdf(const QString& nombre) {
    const QString n = nombre.trimmed().toLower();
    if (n.isEmpty() || n == u"arial" || n == u"helvetica" || n.startsWith(u"arial ") ||
        n == u"ms sans serif" || n == u"tahoma" || n == u"verdana")
        return QStringLiteral("Liberation Sans");
    if (n.startsWith(u"times") || n == u"ms serif")
        return QStringLiteral("Liberation Serif");
    if (n.startsWith(u"courier") || n == u"lucida console")
        return QStringLiteral("Liberation Mono");
    return nombre;
}

// The count rises before the hook runs because PdfDocGrabacion stamps it on the operation, so the
// first page is recorded as 1. An exception does not leave this method; it clears correcto_, and
// SaveToFile then returns false without calling guarda.
void PdfDoc::NewPage(int) {
    ++paginas_;
    try {
        pagina_nueva();
    } catch (...) {
        correcto_ = false;
    }
}

void PdfDoc::SetFont(const QString& familia, const QString& estilo, double tamano) {
    e_.fuente = familia;
    e_.estilo = estilo;
    e_.tamano = tamano;
}

// Opening the page here matters to PdfDocQt, whose painter does not exist before the first page.
// The position stays where it was after the cell.
void PdfDoc::DrawCell(double ancho, double alto, const QString& texto, int marco, int,
                      int alineacion, int relleno, const QString&) {
    if (paginas_ == 0) NewPage(1);
    celda(ancho, alto, texto, marco, alineacion, relleno != 0);
}

bool PdfDoc::SaveToFile(const QString& ruta) {
    if (paginas_ == 0) NewPage(1);
    return correcto_ && guarda(ruta);
}

void PdfDoc::LoadFont(const QString& familia, const QString&, const QString&) {
    fuente_cargada(familia);
}

void PdfDoc::SetTextColor(int r, int g, int b) {
    e_.texto = {r, g, b};
}
void PdfDoc::SetLineColor(int r, int g, int b) {
    e_.linea = {r, g, b};
}
void PdfDoc::SetFillColor(int r, int g, int b) {
    e_.relleno = {r, g, b};
}

void PdfDoc::MoveTo(double x, double y) {
    e_.x = x;
    e_.y = y;
}

// Only stores the points; Stroke draws them, with the line colour set at that moment. Both lists
// are cut to the shorter one, so 3 x values with 2 y values leave 2 points and trazo can index
// both alike.
void PdfDoc::Polyline(const std::vector<double>& x, const std::vector<double>& y, int) {
    px_ = x;
    py_ = y;
    px_.resize(std::min(x.size(), y.size()));
    py_.resize(px_.size());
}

void PdfDoc::Stroke() {
    if (px_.size() < 2) return;
    if (paginas_ == 0) NewPage(1);
    trazo(px_, py_);
}

void PdfDoc::DrawImage(const QString& ruta, double x, double y, double ancho, double alto,
                       const QString&, int) {
    const QImage img = carga_imagen(ruta);
    if (img.isNull()) return;
    DrawImage(img, x, y, ancho, alto);
}

void PdfDoc::DrawImage(const QImage& img, double x, double y, double ancho, double alto) {
    if (img.isNull() || ancho <= 0 || alto <= 0) return;
    if (paginas_ == 0) NewPage(1);
    imagen(img, x, y, ancho, alto);
}

// The flag lasts for this one image: PdfDocQt::imagen reads it to have the picture stored
// losslessly instead of as JPEG.
void PdfDoc::DrawImageSinPerdida(const QImage& img, double x, double y, double ancho, double alto) {
    sin_perdida_ = true;
    DrawImage(img, x, y, ancho, alto);
    sin_perdida_ = false;
}

// --- QPdfWriter ---

PdfDocQt::PdfDocQt(double ancho_mm, double alto_mm) : buffer_(std::make_unique<QBuffer>()) {
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setResolution(Resolucion);
    writer_->setCreator(QStringLiteral("Tarnex Gestión"));
    // ExactMatch keeps the given size instead of snapping to a similar standard one. With no
    // margins, position 0, 0 is the corner of the sheet.
    const QPageSize pagina = ancho_mm > 0 && alto_mm > 0
                                 ? QPageSize(QSizeF(ancho_mm, alto_mm), QPageSize::Millimeter,
                                             QString(), QPageSize::ExactMatch)
                                 : QPageSize(QPageSize::A4);
    writer_->setPageLayout(QPageLayout(pagina, QPageLayout::Portrait, QMarginsF()));
}

// A document that was never saved still has an active painter, which must end while the writer and
// buffer it paints on exist.
PdfDocQt::~PdfDocQt() {
    if (pintor_ && pintor_->isActive()) pintor_->end();
}

// Millimetres to device units: 25.4 mm gives 720, and the 0.2 mm line width about 5.67.
double PdfDocQt::u(double mm) const {
    return mm * Resolucion / 25.4;
}

void PdfDocQt::pagina_nueva() {
    // QPdfWriter begins with its first page already open, so the first call only starts the
    // painter; calling newPage too would leave a blank page in front.
    if (!pintor_) {
        pintor_ = std::make_unique<QPainter>();
        if (!pintor_->begin(writer_.get())) correcto_ = false;
        pintor_->setRenderHint(QPainter::SmoothPixmapTransform, false);
        return;
    }
    if (!writer_->newPage()) correcto_ = false;
}

void PdfDocQt::celda(double ancho, double alto, const QString& texto, int marco, int alineacion,
                     bool relleno) {
    QPainter& p = *pintor_;
    const QRectF r(u(e_.x), u(e_.y), u(ancho), u(alto));
    if (relleno) p.fillRect(r, QColor(e_.relleno.r, e_.relleno.g, e_.relleno.b));
    if (marco != 0) {
        p.setPen(QPen(QColor(e_.linea.r, e_.linea.g, e_.linea.b), u(GrosorLinea)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    if (texto.isEmpty()) return;
    QFont f(familia_pdf(e_.fuente));
    f.setPointSizeF(e_.tamano > 0 ? e_.tamano : 10);
    f.setBold(e_.estilo.contains(QLatin1Char('B')));
    f.setItalic(e_.estilo.contains(QLatin1Char('I')));
    f.setUnderline(e_.estilo.contains(QLatin1Char('U')));
    p.setFont(f);
    // Measured against the writer, not the screen: at 720 units per inch a 10 point font is 100
    // units high.
    const QFontMetricsF m(f, writer_.get());
    // The text's top stands at the position: the cell's top, whatever its height.
    double x = u(e_.x);
    // Right-aligned text ends at the position itself, not at the cell's right edge; `ancho` plays
    // no part. At x = 100 mm (about 2834.6 units), a text 500 units wide starts at about 2334.6.
    // Other alignments start at the position.
    if (alineacion == AlineaDerecha) x -= m.horizontalAdvance(texto);
    p.setPen(QColor(e_.texto.r, e_.texto.g, e_.texto.b));
    // drawText takes the baseline, so the ascent is added to bring the text's top to the position.
    p.drawText(QPointF(x, u(e_.y) + m.ascent()), texto);
}

void PdfDocQt::trazo(const std::vector<double>& x, const std::vector<double>& y) {
    QPainter& p = *pintor_;
    p.setPen(QPen(QColor(e_.linea.r, e_.linea.g, e_.linea.b), u(GrosorLinea)));
    QPolygonF poly;
    for (std::size_t i = 0; i < x.size(); ++i) poly << QPointF(u(x[i]), u(y[i]));
    p.drawPolyline(poly);
}

void PdfDocQt::imagen(const QImage& img, double x, double y, double ancho, double alto) {
    pintor_->setRenderHint(QPainter::LosslessImageRendering, sin_perdida_);
    pintor_->drawImage(QRectF(u(x), u(y), u(ancho), u(alto)), img);
    pintor_->setRenderHint(QPainter::LosslessImageRendering, false);
}

bool PdfDocQt::guarda(const QString& ruta) {
    // Ending the painter writes the closing part of the PDF, so the buffer is complete only after
    // it. QSaveFile then replaces `ruta` on commit, and an earlier file survives a failed write.
    if (pintor_ && pintor_->isActive() && !pintor_->end()) return false;
    buffer_->close();
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(buffer_->data()) != buffer_->data().size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// --- Recording ---

OperacionPdf PdfDocGrabacion::nueva(OperacionPdf::Tipo t) const {
    OperacionPdf o;
    o.tipo = t;
    o.pagina = paginas_;
    o.estado = e_;
    o.x = e_.x;
    o.y = e_.y;
    return o;
}

void PdfDocGrabacion::pagina_nueva() {
    operaciones.push_back(nueva(OperacionPdf::Tipo::Pagina));
}

void PdfDocGrabacion::celda(double ancho, double alto, const QString& texto, int marco,
                            int alineacion, bool relleno) {
    OperacionPdf o = nueva(OperacionPdf::Tipo::Celda);
    o.ancho = ancho;
    o.alto = alto;
    o.texto = texto;
    o.marco = marco;
    o.alineacion = alineacion;
    o.relleno = relleno;
    operaciones.push_back(std::move(o));
}

void PdfDocGrabacion::trazo(const std::vector<double>& x, const std::vector<double>& y) {
    OperacionPdf o = nueva(OperacionPdf::Tipo::Linea);
    o.px = x;
    o.py = y;
    operaciones.push_back(std::move(o));
}

void PdfDocGrabacion::imagen(const QImage& img, double x, double y, double ancho, double alto) {
    OperacionPdf o = nueva(OperacionPdf::Tipo::Imagen);
    o.x = x;
    o.y = y;
    o.ancho = ancho;
    o.alto = alto;
    o.figura = img;
    operaciones.push_back(std::move(o));
}

// Writes no file: the path is kept as the operation's text and the save counts as successful.
bool PdfDocGrabacion::guarda(const QString& ruta) {
    OperacionPdf o = nueva(OperacionPdf::Tipo::Guardado);
    o.texto = ruta;
    operaciones.push_back(std::move(o));
    return true;
}

// The pointers lead into `operaciones`, here and in the searches below, so recording anything more
// can invalidate them.
std::vector<const OperacionPdf*> PdfDocGrabacion::de_tipo(OperacionPdf::Tipo t) const {
    std::vector<const OperacionPdf*> r;
    for (const OperacionPdf& o : operaciones)
        if (o.tipo == t) r.push_back(&o);
    return r;
}

// Framed or filled cells are left out even when they carry text, while empty plain cells are
// included; lista_textos drops those.
std::vector<const OperacionPdf*> PdfDocGrabacion::textos() const {
    std::vector<const OperacionPdf*> r;
    for (const OperacionPdf& o : operaciones)
        if (o.tipo == OperacionPdf::Tipo::Celda && o.marco == 0 && !o.relleno) r.push_back(&o);
    return r;
}

QStringList PdfDocGrabacion::lista_textos() const {
    QStringList r;
    for (const OperacionPdf* o : textos())
        if (!o->texto.isEmpty()) r << o->texto;
    return r;
}

// The first exact, case-sensitive match in drawing order, or null when there is none.
const OperacionPdf* PdfDocGrabacion::busca(const QString& texto) const {
    for (const OperacionPdf* o : textos())
        if (o->texto == texto) return o;
    return nullptr;
}

std::vector<const OperacionPdf*> PdfDocGrabacion::todos(const QString& texto) const {
    std::vector<const OperacionPdf*> r;
    for (const OperacionPdf* o : textos())
        if (o->texto == texto) r.push_back(o);
    return r;
}

}  // namespace tarnex::impresion
