/*
 * Draws pages in twips onto a printer job that opens by itself. Drawing calls and NewPage go
 * through pintor, which makes the TrabajoImpresion and starts the painter if none is active;
 * measuring uses the QPrinter alone and opens nothing. EndDoc closes the painter and hands the job
 * over, KillDoc throws it away, and both leave the next job to start afresh. An atomic turn flag,
 * held through TurnoImpresora, lets one print at a time have the printer.
 */
#include "core/widgets/Impresora.h"

#include "core/base/ErrorTarnex.h"
#include "core/widgets/TrabajoImpresion.h"

#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace tarnex {

namespace {
constexpr long kErrorImpresora = 482;

// Counts breaks plus one, with "\r\n" as a single break: "a\r\nb" has 2 lines. An empty text
// counts as 1, which is what makes an empty Print move down a line.
int lineas(const QString& texto) {
    int n = 1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\n')) {
            ++n;
        } else if (c == QLatin1Char('\r')) {
            ++n;
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        }
    }
    return n;
}

// Line breaks as Qt draws them.
QString lineas_qt(const QString& texto) {
    if (!texto.contains(QLatin1Char('\r'))) return texto;
    QString t = texto;
    // Pairs go first: replacing the lone "\r" before them would turn each "\r\n" into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
}  // namespace

QColor color_rgb(qint32 valor) {
    // Red is in the low byte: 0xFF8040 gives red 64, green 128, blue 255. Bits above the third
    // byte are ignored.
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

void SalidaImpresion::setFont(Fuente f) {
    fuente_ = f ? std::move(f) : nueva_fuente(QFont());
    fuente_cambiada();
}

void SalidaImpresion::setFontName(const QString& nombre) {
    // The font object may be shared with cells, so a copy is changed and set as a new object.
    // Changing it in place would alter those cells, and pintor, which compares pointers, would not
    // notice.
    QFont f = *fuente_;
    f.setFamily(nombre);
    setFont(nueva_fuente(f));
}

void SalidaImpresion::setFontSize(double puntos) {
    QFont f = *fuente_;
    if (puntos > 0) f.setPointSizeF(puntos);
    setFont(nueva_fuente(f));
}

void SalidaImpresion::setFontBold(bool b) {
    QFont f = *fuente_;
    f.setBold(b);
    setFont(nueva_fuente(f));
}

void SalidaImpresion::setFontUnderline(bool b) {
    QFont f = *fuente_;
    f.setUnderline(b);
    setFont(nueva_fuente(f));
}

void SalidaImpresion::Print(const QString& texto) {
    if (!texto.isEmpty()) escribe(CurrentX, CurrentY, texto);
    CurrentY += TextHeight(texto);
    CurrentX = 0;
}

Impresora::Impresora() {
    reinicia();
}

Impresora::~Impresora() {
    KillDoc();
}

void Impresora::reinicia() {
    // The old job goes before the printer it was made from is replaced. The resolution read below
    // is what px and twips convert with, and fuente_cambiada drops any metrics taken on the old
    // printer.
    KillDoc();
    pintor_.reset();
    nombre_trabajo_.clear();
    impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    resolucion_ = impresora_->resolution();
    nombre_ = impresora_->printerName();
    eleccion_ = {};
    CurrentX = CurrentY = 0;
    ForeColor = 0;
    DrawWidth = 1;
    fuente_ = nueva_fuente(QFont());
    fuente_cambiada();
}

bool Impresora::activa() const {
    // The painter object outlives its job, so its existence alone does not mean that one is open.
    return pintor_ && pintor_->isActive();
}

bool Impresora::toma_turno() {
    bool libre = false;
    if (!turno_.compare_exchange_strong(libre, true, std::memory_order_acq_rel)) return false;
    // A job left open belongs to the print that opened it, which has not ended it yet.
    if (activa()) {
        turno_.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

void Impresora::deja_turno() {
    turno_.store(false, std::memory_order_release);
}

bool Impresora::ocupada() const {
    return turno_.load(std::memory_order_acquire) || activa();
}

TurnoImpresora::TurnoImpresora(Impresora& impresora)
    : impresora_(impresora), tomado_(impresora.toma_turno()) {}

TurnoImpresora::TurnoImpresora() : TurnoImpresora(Printer()) {}

TurnoImpresora::~TurnoImpresora() {
    deja();
}

void TurnoImpresora::deja() {
    if (tomado_) impresora_.deja_turno();
    // Cleared so that a later call, or the destructor, cannot release a turn that another print
    // has taken since.
    tomado_ = false;
}

QString texto_impresora_ocupada() {
    return QStringLiteral("La impresora está imprimiendo otro trabajo. Vuelva a intentarlo cuando termine.");
}

void Impresora::nombra_trabajo(const QString& nombre) {
    if (!activa()) nombre_trabajo_ = nombre;
}

QString Impresora::DeviceName() const {
    return nombre_;
}

bool Impresora::setDeviceName(const QString& nombre) {
    // An open job keeps the printer it began on: changing only the name shown would send this
    // and every later job to a printer other than the one the program shows.
    if (activa()) return false;
    nombre_ = nombre;
    if (QPrinterInfo::availablePrinterNames().contains(nombre)) impresora_->setPrinterName(nombre);
    return true;
}

int Impresora::Orientation() const {
    return impresora_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void Impresora::setOrientation(int orientacion) {
    impresora_->setPageOrientation(orientacion == 2 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
}

double Impresora::ScaleWidth() const {
    return twips(impresora_->pageLayout().paintRectPixels(static_cast<int>(resolucion_)).width());
}

double Impresora::ScaleHeight() const {
    return twips(impresora_->pageLayout().paintRectPixels(static_cast<int>(resolucion_)).height());
}

void Impresora::fuente_cambiada() {
    metrica_.reset();
}

const QFontMetricsF& Impresora::metrica() {
    // Built on the first measurement after a font change, against the printer, so that results
    // come in the device dots that twips converts.
    if (!metrica_) metrica_.emplace(*fuente_, impresora_.get());
    return *metrica_;
}

double Impresora::TextHeight(const QString& texto) {
    return twips(metrica().lineSpacing() * lineas(texto));
}

double Impresora::TextWidth(const QString& texto) {
    const QStringList partes = lineas_qt(texto).split(QLatin1Char('\n'));
    double ancho = 0;
    for (const QString& p : partes) ancho = std::max(ancho, metrica().horizontalAdvance(p));
    return twips(ancho);
}

QPainter& Impresora::pintor() {
    if (!pintor_) pintor_ = std::make_unique<QPainter>();
    if (!pintor_->isActive()) {
        // The job is made, and the printer asked, before its first page is drawn.
        trabajo_.reset();
        trabajo_ = std::make_unique<TrabajoImpresion>(*impresora_, nombre_trabajo_, eleccion_);
        if (!pintor_->begin(&trabajo_->dispositivo())) {
            // With the job dropped and the painter inactive, a later drawing call can try again
            // from the start.
            trabajo_.reset();
            throw ErrorTarnex(kErrorImpresora,
                              QStringLiteral("No se puede imprimir en \"%1\"").arg(nombre_));
        }
        // begin resets the painter's state, font included, so the check below must set the font
        // again.
        fuente_pintor_.reset();
    }
    // Pointers are compared, not fonts: a run of cells sharing one object sets it once.
    if (fuente_pintor_ != fuente_) {
        pintor_->setFont(*fuente_);
        fuente_pintor_ = fuente_;
    }
    return *pintor_;
}

double Impresora::DrawText(const QRectF& rect, const QString& texto, qint32 formato) {
    const double alto = TextHeight(texto);
    // Both returns come before pintor, so measuring, or an empty text, never starts a job.
    if (formato & formato_texto::CalcularRectangulo) return alto;
    if (texto.isEmpty()) return alto;
    QPainter& p = pintor();
    p.setPen(color_rgb(ForeColor));
    Qt::Alignment a = Qt::AlignTop;
    // Only the two low bits are alignment: 2049, centre with SinPrefijo, leaves 1.
    switch (formato & 3) {
        case formato_texto::Centro: a |= Qt::AlignHCenter; break;
        case formato_texto::Derecha: a |= Qt::AlignRight; break;
        default: a |= Qt::AlignLeft; break;
    }
    const QRectF r(px(rect.left()), px(rect.top()), px(rect.width()), px(rect.height()));
    // Qt cuts the text at the rectangle only when it does not fit.
    p.drawText(r, static_cast<int>(a), lineas_qt(texto));
    return alto;
}

void Impresora::Line(double x1, double y1, double x2, double y2, qint32 color) {
    QPainter& p = pintor();
    // DrawWidth counts printer pixels; at least one screen pixel's worth so that it shows.
    const double ancho = std::max<double>(DrawWidth, 1) * resolucion_ / 96.0 / 2;
    p.setPen(QPen(color_rgb(color), ancho));
    p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void Impresora::PaintPicture(const QImage& imagen, double x, double y, double w, double h) {
    if (imagen.isNull() || w <= 0 || h <= 0) return;
    QPainter& p = pintor();
    // The source is in picture pixels, the target in printer dots: a w of 1500 takes 100 pixels
    // and, at 1200 dots to the inch, covers 1250 dots.
    const QRectF origen(0, 0, w / TwipsPorPixel, h / TwipsPorPixel);
    p.drawImage(QRectF(px(x), px(y), px(w), px(h)), imagen, origen);
}

void Impresora::escribe(double x, double y, const QString& texto) {
    QPainter& p = pintor();
    p.setPen(color_rgb(ForeColor));
    const QRectF r(px(x), px(y), 1e7, px(TextHeight(texto)));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, lineas_qt(texto));
}

void Impresora::NewPage() {
    // Opens the job if none is open, without which trabajo_ would be null; a NewPage that comes
    // first leaves page one blank.
    pintor();
    trabajo_->dispositivo().newPage();
    CurrentX = CurrentY = 0;
}

void Impresora::EndDoc() {
    CurrentX = CurrentY = 0;
    if (!activa()) return;
    // The next job starts in black, whatever this one ended with.
    ForeColor = 0;
    DrawWidth = 1;
    const bool entero = pintor_->end();
    // The job moves to a local before anything here can throw, so a failure still leaves the
    // printer free for the next one, and the job is destroyed on the way out.
    std::unique_ptr<TrabajoImpresion> trabajo = std::move(trabajo_);
    nombre_trabajo_.clear();
    if (!entero) throw ErrorImpresion(texto_cola({EstadoCola::Fallido, 0, {}}, nombre_));
    const RespuestaCola r = trabajo->entrega();
    if (!r.aceptado()) throw ErrorImpresion(texto_cola(r, trabajo->destino()));
}

void Impresora::KillDoc() {
    CurrentX = CurrentY = 0;
    if (activa()) {
        ForeColor = 0;
        DrawWidth = 1;
        trabajo_->descarta();
        // The painter must end while the job's device still exists, so trabajo_ is reset only
        // afterwards.
        pintor_->end();
    }
    trabajo_.reset();
    nombre_trabajo_.clear();
}

void imprime_imagen(const QPixmap& imagen, double ppp, const QString& nombre) {
    // The job is made from the printer's settings, which a print drawing on it may still change.
    const TurnoImpresora turno;
    if (!turno) throw ErrorImpresion(texto_impresora_ocupada());
    const QPrinter& ajustes = Printer().qprinter();
    TrabajoImpresion trabajo(ajustes, nombre, Printer().eleccion());
    {
        // A painter of its own, so activa does not see this job and the turn alone keeps other
        // prints off. The inner block destroys it before the job is handed over.
        QPainter pintor;
        if (!pintor.begin(&trabajo.dispositivo()))
            throw ErrorImpresion(texto_cola({EstadoCola::Fallido, 0, {}}, trabajo.destino()));
        // At 1200 dots to the inch, a picture taken at 96 is scaled by 12.5, so a width of 200
        // becomes 2500 dots. A ppp of zero or less counts as 96.
        const double escala = ajustes.resolution() / (ppp > 0 ? ppp : 96.0);
        pintor.drawPixmap(QRectF(QPointF(0, 0), QSizeF(imagen.deviceIndependentSize() * escala)), imagen,
                          QRectF(imagen.rect()));
        if (!pintor.end()) throw ErrorImpresion(texto_cola({EstadoCola::Fallido, 0, {}}, trabajo.destino()));
    }
    const RespuestaCola r = trabajo.entrega();
    if (!r.aceptado()) throw ErrorImpresion(texto_cola(r, trabajo.destino()));
}

Impresora& Printer() {
    // Kept to the very end of the run: a job still open is never torn down under Qt's feet.
    static Impresora* impresora = new Impresora;
    return *impresora;
}

}  // namespace tarnex
