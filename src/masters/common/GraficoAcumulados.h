#pragma once

// The chart of the accumulated-figures tabs: one series, one point per month row, drawn as
// vertical bars, lines, an area or steps ("B. Verticales", "Líneas", "Area", "Paso").

#include <QChartView>
#include <QStringList>
#include <QVector>

namespace tarnex {

class ModeloAcumulados;

class GraficoAcumulados : public QChartView {
    Q_OBJECT
public:
    explicit GraficoAcumulados(QWidget* parent = nullptr);

    static QStringList tipos();
    // Any other text leaves the type as it was; the points stay.
    void fija_tipo(const QString& tipo);
    QString tipo() const { return tipo_; }
    void pon_puntos(const QStringList& etiquetas, const QVector<double>& valores);
    const QStringList& etiquetas() const { return etiquetas_; }
    const QVector<double>& valores() const { return valores_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void dibuja();
    void ajusta_etiquetas();

    QString tipo_;
    QStringList etiquetas_;
    QVector<double> valores_;
};

// The points of the month rows of a model of accumulated figures: every row but the last two
// ("Suma" and "Media Mensual"), with the number the model holds in the column `columna`, whatever
// its text shows.
void puntos_acumulados(const ModeloAcumulados& modelo, int columna, QStringList& etiquetas,
                       QVector<double>& valores);

}  // namespace tarnex
